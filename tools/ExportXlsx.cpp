#include "ExportXlsx.h"

#include "Export.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <utility>

namespace ravik::tools {

namespace {

// The rows a sheet has, the heading's included, and the characters a cell holds.
constexpr qsizetype kSheetRows = LXW_ROW_MAX;
constexpr int kCellChars = 32767;

void check(lxw_error e) {
    if (e != LXW_NO_ERROR)
        throw Error(QStringLiteral("Cannot write the spreadsheet: %1")
                        .arg(QString::fromUtf8(lxw_strerror(e))));
}

// The library frees the workbook in workbook_close, also after a failure; it may run only once.
class Workbook {
public:
    Workbook(const QString& path, const QString& tempDir)
        : path_(QFile::encodeName(path)), tempDir_(QFile::encodeName(tempDir)) {
        lxw_workbook_options options{};
        // Rows go to a file as they are written, so a large table does not sit in memory twice.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tempDir_.data();
        book_ = workbook_new_opt(path_.constData(), &options);
        if (!book_)
            throw Error(QStringLiteral("Cannot start the spreadsheet in %1").arg(tempDir));
    }
    ~Workbook() {
        if (book_)
            workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    void close() { check(workbook_close(std::exchange(book_, nullptr))); }

private:
    QByteArray path_;
    QByteArray tempDir_;
    lxw_workbook* book_ = nullptr;
};

// The birthday as a date when the text has day, month and year and they make one; a text
// without its year would otherwise take the current one.
QDate birthdayDate(const QString& text) {
    const QStringList parts = text.split(FormatSettings::turkish().dateSeparator);
    if (parts.size() != 3 || parts[2].trimmed().isEmpty())
        return {};
    try {
        return strToDate(text, FormatSettings::turkish());
    } catch (const ConvertError&) {
        return {};
    }
}

// The file format reads "_x000D_" in a text as the character it names; an underscore written
// as "_x005F_" keeps such a text as it was typed.
QString literalText(QString text) {
    static const QRegularExpression escape(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    return text.replace(escape, QStringLiteral("_x005F_"));
}

// Characters wide, by what the column holds.
double columnWidth(const FieldDef& def) {
    switch (def.kind) {
    case FieldKind::AutoInc:
        return 7;
    case FieldKind::Date:
        return 13;
    case FieldKind::Currency:
        return 15;
    case FieldKind::Memo:
        return 36;
    default:
        return std::clamp(def.size, 10, 24) + 2;
    }
}

class Sheet {
public:
    Sheet(lxw_workbook* book, lxw_worksheet* sheet) : sheet_(sheet) {
        heading_ = workbook_add_format(book);
        format_set_bold(heading_);
        format_set_align(heading_, LXW_ALIGN_VERTICAL_TOP);
        // "@" keeps a cell text also when it is edited later, so "=1+1" never becomes a formula.
        text_ = topFormat(book, "@");
        memo_ = topFormat(book, "@");
        format_set_text_wrap(memo_);
        number_ = topFormat(book, "0");
        date_ = topFormat(book, "dd\\.mm\\.yyyy");
        // The lira sign before the amount, a minus before that; the locale gives 1.234,50.
        money_ = topFormat(book, "[$\xE2\x82\xBA-41F]#,##0.00;-[$\xE2\x82\xBA-41F]#,##0.00");
    }

    // The heading, width and format of a column.
    void column(int c, const FieldDef& def) {
        check(worksheet_set_column(sheet_, col(c), col(c), columnWidth(def), formatOf(def.kind)));
        check(worksheet_write_string(sheet_, 0, col(c), def.name.toUtf8().constData(), heading_));
    }
    // False when the text is longer than a cell holds.
    bool text(int row, int c, const QString& value, FieldKind kind) {
        lxw_format* f = formatOf(kind);
        const lxw_error e =
            value.isEmpty() ? worksheet_write_blank(sheet_, lxw_row_t(row), col(c), f)
                            : worksheet_write_string(sheet_, lxw_row_t(row), col(c),
                                                     literalText(value).toUtf8().constData(), f);
        if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            return false;
        check(e);
        return true;
    }
    void number(int row, int c, const QVariant& value, FieldKind kind) {
        lxw_format* f = formatOf(kind);
        check(value.isNull()
                  ? worksheet_write_blank(sheet_, lxw_row_t(row), col(c), f)
                  : worksheet_write_number(sheet_, lxw_row_t(row), col(c), value.toDouble(), f));
    }
    // A date before the sheet's calendar stays readable as text.
    void date(int row, int c, QDate value) {
        if (!value.isValid()) {
            check(worksheet_write_blank(sheet_, lxw_row_t(row), col(c), date_));
        } else if (value.year() >= 1900) {
            lxw_datetime dt{value.year(), value.month(), value.day(), 0, 0, 0.0};
            check(worksheet_write_datetime(sheet_, lxw_row_t(row), col(c), &dt, date_));
        } else {
            text(row, c, dateToStr(value, FormatSettings::turkish()), FieldKind::String);
        }
    }
    void finish(int rows, int columns) {
        worksheet_freeze_panes(sheet_, 1, 0);
        check(worksheet_autofilter(sheet_, 0, 0, lxw_row_t(rows - 1), col(columns - 1)));
    }

private:
    static lxw_col_t col(int c) { return lxw_col_t(c); }
    static lxw_format* topFormat(lxw_workbook* book, const char* numFormat) {
        lxw_format* f = workbook_add_format(book);
        format_set_num_format(f, numFormat);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        return f;
    }
    lxw_format* formatOf(FieldKind kind) const {
        switch (kind) {
        case FieldKind::AutoInc:
            return number_;
        case FieldKind::Date:
            return date_;
        case FieldKind::Currency:
            return money_;
        case FieldKind::Memo:
            return memo_;
        default:
            return text_;
        }
    }

    lxw_worksheet* sheet_;
    lxw_format* heading_;
    lxw_format* text_;
    lxw_format* memo_;
    lxw_format* number_;
    lxw_format* date_;
    lxw_format* money_;
};

} // namespace

QByteArray customersXlsx(const QString& dir) {
    auto t = openCustomers(dir);
    if (t->recordCount() >= kSheetRows)
        throw Error(QStringLiteral("%1 customers do not fit in the %2 rows of a spreadsheet; "
                                   "nothing was written")
                        .arg(t->recordCount())
                        .arg(kSheetRows - 1));
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Cannot make a temporary folder: %1").arg(work.errorString()));
    const QString path = work.filePath(QStringLiteral("musteriler.xlsx"));
    Workbook book(path, work.path());
    lxw_worksheet* customers = workbook_add_worksheet(book.get(), "Müşteriler");
    if (!customers)
        throw Error(QStringLiteral("Cannot start the spreadsheet's sheet"));
    Sheet sheet(book.get(), customers);

    QList<const Field*> fields;
    for (const Field* f : t->fields())
        if (f->kind() != FieldKind::Graphic)
            fields << f;
    // The birthday as a date follows its text, so a sheet can sort and filter by it.
    const auto isBirthday = [](const Field* f) {
        return f->fieldName() == QLatin1String("DogumGunu");
    };
    int c = 0;
    for (const Field* f : fields) {
        sheet.column(c++, f->def());
        if (isBirthday(f))
            sheet.column(c++, {QStringLiteral("DogumTarihi"), FieldKind::Date});
    }
    int row = 1;
    for (t->first(); !t->eof(); t->next(), ++row) {
        warnOfAmountTexts(*t);
        c = 0;
        for (const Field* f : fields) {
            // An amount stored as a text is a text cell, as it is.
            const FieldKind kind = f->holdsText() ? FieldKind::String : f->kind();
            switch (kind) {
            case FieldKind::AutoInc:
            case FieldKind::Currency:
                sheet.number(row, c, f->value(), f->kind());
                break;
            case FieldKind::Date:
                sheet.date(row, c, f->value().toDate());
                break;
            default:
                if (!sheet.text(row, c, f->value().toString(), kind))
                    throw Error(
                        QStringLiteral("%1 of customer %2 is longer than a spreadsheet "
                                       "cell holds (%3 characters); nothing was written")
                            .arg(f->fieldName(), t->fieldByName(QStringLiteral("Id"))->asString())
                            .arg(kCellChars));
            }
            ++c;
            if (isBirthday(f))
                sheet.date(row, c++, birthdayDate(f->value().toString()));
        }
    }
    sheet.finish(row, c);
    book.close();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

} // namespace ravik::tools
