#include "CommandLine.h"

#include <cstdio>

namespace ravik::tools {

namespace {

const QString kName = QStringLiteral("ravikpro-tables");

// One line naming what was wrong ("backup takes one folder") and where to read more.
int wrongCall(const Syntax& syntax, const QString& what) {
    complainAs(QStringLiteral("%1%2 ('%3 %1 --help' tells more)").arg(syntax.verb, what, kName));
    return 2;
}

} // namespace

void say(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void complain(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void complainAs(const QString& text) {
    complain(kName + QStringLiteral(": ") + text);
}

int runVerb(const Syntax& syntax, const QStringList& args,
            const std::function<int(const Call&)>& work) {
    Call call;
    QString unknown;
    bool optionsEnd = false;
    for (const QString& arg : args) {
        if (optionsEnd || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            call.operands << arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            say(syntax.usage);
            return 0;
        } else if (syntax.options.contains(arg)) {
            if (!call.options.contains(arg))
                call.options << arg;
        } else if (unknown.isEmpty()) {
            unknown = arg;
        }
    }
    if (!unknown.isEmpty())
        return wrongCall(syntax, QStringLiteral(": unknown option '%1'").arg(unknown));
    if (call.operands.size() != syntax.operands)
        return wrongCall(syntax, QStringLiteral(" takes %1").arg(syntax.operandsText));
    try {
        return work(call);
    } catch (const UsageError& e) {
        return wrongCall(syntax, QLatin1Char(' ') + e.message());
    } catch (const Error& e) {
        complainAs(e.message());
        return 1;
    }
}

} // namespace ravik::tools
