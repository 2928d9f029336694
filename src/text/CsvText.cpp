#include "Conversions.h"

#include <algorithm>

namespace ravik {

QString csvField(const QString& text, QChar separator) {
    // Also the separators a spreadsheet's import may tick besides ours: an amount's decimal comma
    // must not split a row.
    const auto special = [separator](QChar c) {
        return c == separator || QStringView(u";,\t\"\n\r").contains(c);
    };
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace ravik
