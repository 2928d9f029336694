/*
 * Gives every verb its output lines, name quoting and argument parsing. say writes results to
 * standard output, complain and complainAs write to standard error, and complainAs puts the
 * program name in front. runVerb splits the arguments into options, valued options and operands.
 * It handles --help and wrong calls with status 2, and otherwise runs the verb's work, turning a
 * UsageError into status 2 and any other Error into status 1.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cstdio>

namespace ravik::tools {

namespace {

const QString kName = QStringLiteral("ravikpro-tables");

// One line naming what was wrong ("backup takes one folder") and where to read more.
int wrongCall(const Syntax& syntax, const QString& what) {
    // For the verb "backup" and the text " takes one folder" this prints "backup takes one folder
    // ('ravikpro-tables backup --help' tells more)".
    complainAs(QStringLiteral("%1%2 ('%3 %1 --help' tells more)").arg(syntax.verb, what, kName));
    return 2;
}

} // namespace

void say(const QString& text) {
    // Flushed after each line, so a result is written at once rather than held in the buffer.
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void complain(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void complainAs(const QString& text) {
    complain(kName + QStringLiteral(": ") + text);
}

namespace {

// An empty word is not plain, so quotedArg shows it as ''.
bool plainWord(const QString& word) {
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') ||
               c == QLatin1Char('/') || c == QLatin1Char('-');
    });
}

// `word` in single quotes, its quotes as '\'' and its control characters spelt out.
QString singleQuoted(const QString& word) {
    // For example, it's becomes 'it'\''s', and a tab inside becomes \t.
    QString out = QStringLiteral("'");
    for (const QChar c : word) {
        if (c == QLatin1Char('\''))
            out += QStringLiteral("'\\''");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                 c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('\'');
}

} // namespace

QString shownName(const QString& name) {
    const bool plain = std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    // Unlike quotedArg, spaces and quotes pass as they are; only control and format characters, or
    // an empty name, lead to quoting.
    return plain && !name.isEmpty() ? name : singleQuoted(name);
}

QString quotedArg(const QString& word) {
    return plainWord(word) ? word : singleQuoted(word);
}

int runVerb(const Syntax& syntax, const QStringList& args,
            const std::function<int(const Call&)>& work) {
    Call call;
    QString unknown;
    bool optionsEnd = false;
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString& arg = args[k];
        // The part before the first '=', so "--only=Veri.db" is looked up as "--only".
        const QString valued = arg.section(QLatin1Char('='), 0, 0);
        // A lone "-" and every word after "--" are operands, even when they start with '-'.
        if (optionsEnd || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            call.operands << arg;
        } else if (syntax.valued.contains(valued)) {
            // "--only Veri.db" or "--only=Veri.db"
            if (arg.contains(QLatin1Char('=')))
                call.values[valued] = arg.section(QLatin1Char('='), 1);
            else if (k + 1 < args.size())
                call.values[valued] = args[++k];
            else
                return wrongCall(syntax, QStringLiteral(": %1 needs a value").arg(arg));
        } else if (arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            say(syntax.usage);
            return 0;
        } else if (syntax.options.contains(arg)) {
            // A repeated option is kept once.
            if (!call.options.contains(arg))
                call.options << arg;
        } else if (unknown.isEmpty()) {
            // Only the first unknown option is reported.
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
