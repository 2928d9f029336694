/*
 * Turns recorded blocks into painted A4 pages in two passes. PrintedPages only records fields,
 * headings, paragraphs and tables in order. print sets the page layout and feeds each block to the
 * local Layout class, which wraps text against the device, appends positioned Items to per-page
 * lists, and starts a new page, repeating the title, whenever the next piece would pass the foot.
 * Only after the whole layout is done does a QPainter paint the items page by page and add each
 * foot, so the total page count is known for "Sayfa n / m". The optional picture sits at the first
 * page's top right, and fields beside it narrow to keep clear of it.
 */
#include "PrintedPages.h"

#include "text/ActiveSettings.h"
#include "text/Clock.h"
#include "text/Conversions.h"
#include "text/Errors.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace ravik {

namespace {

// Sizes in millimetres: the margin goes to the page layout as it is, the others become device
// pixels through Layout::mm.
constexpr double kMarginMm = 15;
constexpr double kLabelMm = 36; // the fields' labels
constexpr double kPictureWidthMm = 45;
constexpr double kPictureHeightMm = 55;
constexpr double kGapMm = 4;
constexpr double kPadMm = 1; // inside a table's cells

enum class Style { Normal, Bold, Heading, Title };

// One positioned thing on a page, in device pixels from the printable area's corner: a line of
// text in its style (right-aligned when `right`), the picture filling its rect, or a horizontal
// rule drawn along the rect's top edge.
struct Item {
    enum class Kind { Text, Picture, Rule } kind = Kind::Text;
    QRectF rect;
    QString text;
    Style style = Style::Normal;
    bool right = false;
};

using Page = std::vector<Item>;

// Title is 14 pt, Heading 11.5 pt and the rest 10 pt; every style but Normal is bold, so Bold
// differs from Normal only in weight.
QFont printFont(Style style) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(style == Style::Title ? 14 : style == Style::Heading ? 11.5 : 10);
    f.setBold(style != Style::Normal);
    return f;
}

// The lines a text takes in `width` device pixels: its own line ends kept, long lines broken
// between words (inside a word only when one word is wider than the line).
QStringList wrap(const QString& text, Style style, double width, QPaintDevice* device) {
    // Windows and old Mac line ends become "\n" so each paragraph splits on one character; a
    // "\r\n" split on "\n" alone would leave a stray "\r" in every line.
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
        // A blank or whitespace-only paragraph still takes one empty line, keeping the vertical
        // space of blank lines in the value.
        if (paragraph.trimmed().isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, printFont(style), device);
        QTextOption option;
        // Breaks at spaces, falling back to any character only when one word is wider than the
        // line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Each line's text is cut from the paragraph by its start and length; trimming drops
            // the space left at the break.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

// Places blocks page by page, in device pixels from the printable area's top left corner.
class Layout {
public:
    // The page foot takes two normal lines: a gap, and the line that print draws the date and page
    // number on, at bottom_ + line_.
    Layout(QPagedPaintDevice& device, const QString& title, const QImage& picture)
        : device_(device), title_(title), dpi_(device.logicalDpiY()) {
        const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
        width_ = area.width();
        line_ = QFontMetricsF(printFont(Style::Normal), &device).lineSpacing();
        // The foot: the date and the page number.
        bottom_ = area.height() - 2 * line_;
        // The first page, with its title, must exist before the picture item is pushed onto it and
        // before any block is placed.
        newPage();
        if (!picture.isNull()) {
            // The picture is fitted into 45 by 55 mm with its proportions kept, enlarged or
            // shrunk: a 900×1200 image becomes 41.25 by 55 mm.
            const QSizeF size =
                QSizeF(picture.size())
                    .scaled(QSizeF(mm(kPictureWidthMm), mm(kPictureHeightMm)), Qt::KeepAspectRatio);
            pictureWidth_ = size.width();
            // Fields placed above this y on the first page are narrowed; paragraphs and tables
            // jump below it.
            pictureBottom_ = y_ + size.height();
            Item item{Item::Kind::Picture,
                      QRectF(QPointF(width_ - size.width(), y_), size),
                      {},
                      Style::Normal,
                      false};
            pages_.back().push_back(item);
        }
    }

    // Millimetres to device pixels at the vertical dpi: at 1200 dpi, 25.4 mm is 1200 pixels.
    double mm(double value) const { return value * dpi_ / 25.4; }

    // The label column is 36 mm wide less a 4 mm gap, and the value takes the rest, narrowed
    // further while beside the picture. Labels and values wrap separately and the rows run to the
    // longer of the two; each row checks room, so a long field may continue on the next page.
    void field(const QString& label, const QString& value) {
        const double left = mm(kLabelMm);
        double width = width_ - left;
        if (onFirstPageBesidePicture())
            width -= pictureWidth_ + mm(kGapMm);
        QStringList lines = wrap(value, Style::Normal, width, &device_);
        if (lines.isEmpty())
            lines << QString();
        const QStringList labels = wrap(label, Style::Bold, left - mm(kGapMm), &device_);
        for (qsizetype i = 0; i < std::max(lines.size(), labels.size()); ++i) {
            room(line_);
            if (i < labels.size())
                text(QRectF(0, y_, left - mm(kGapMm), line_), labels[i], Style::Bold);
            if (i < lines.size())
                text(QRectF(left, y_, width, line_), lines[i], Style::Normal);
            y_ += line_;
        }
        // A third of a line separates consecutive fields.
        y_ += line_ * 0.3;
    }

    void heading(const QString& label) {
        // The heading's height comes from its own 11.5 pt font; the half-line space above and the
        // fifth of a line below come from the normal line.
        const double height = QFontMetricsF(printFont(Style::Heading), &device_).lineSpacing();
        room(height + line_ * 2); // never alone at a page's foot
        y_ += line_ * 0.5;
        text(QRectF(0, y_, width_, height), label, Style::Heading);
        y_ += height + line_ * 0.2;
    }

    // Paragraphs span the whole width, so they first move below the picture; each wrapped line
    // checks room by itself, so a paragraph can split across pages.
    void paragraph(const QString& value) {
        belowPicture();
        y_ += line_ * 0.5;
        for (const QString& l : wrap(value, Style::Normal, width_, &device_)) {
            room(line_);
            text(QRectF(0, y_, width_, line_), l, Style::Normal);
            y_ += line_;
        }
    }

    void table(const QStringList& headings, const std::vector<int>& shares,
               const std::vector<bool>& right, const std::vector<QStringList>& rows) {
        belowPicture();
        // Column edges are the running sum of the widths columnWidths returns, left to right.
        const std::vector<double> width = columnWidths(shares, rows);
        std::vector<double> left(shares.size());
        double x = 0;
        for (size_t c = 0; c < shares.size(); ++c) {
            left[c] = x;
            x += width[c];
        }
        // Wraps every cell to its column less padding on both sides, a missing cell counting as
        // empty; the row is as tall as its tallest cell, at least one line, plus top and bottom
        // padding. With measureOnly it only returns that height, which the page checks need before
        // anything is placed. Cells are right-aligned where the column's flag is set; columns
        // without a flag are left-aligned.
        const auto row = [&](const QStringList& cells, Style style, bool measureOnly) {
            std::vector<QStringList> wrapped(shares.size());
            qsizetype most = 1;
            for (size_t c = 0; c < shares.size(); ++c) {
                wrapped[c] =
                    wrap(cells.value(qsizetype(c)), style, width[c] - 2 * mm(kPadMm), &device_);
                most = std::max(most, wrapped[c].size());
            }
            const double height = double(most) * line_ + 2 * mm(kPadMm);
            if (!measureOnly)
                for (size_t c = 0; c < shares.size(); ++c)
                    for (qsizetype i = 0; i < wrapped[c].size(); ++i)
                        text(QRectF(left[c] + mm(kPadMm), y_ + mm(kPadMm) + double(i) * line_,
                                    width[c] - 2 * mm(kPadMm), line_),
                             wrapped[c][i], style, c < right.size() && right[c]);
            return height;
        };
        const auto headingRow = [&] {
            y_ += row(headings, Style::Bold, false);
            rule();
        };
        const double headingHeight = row(headings, Style::Bold, true);
        // Room for the heading row together with the first data row, so a page never ends on the
        // headings alone.
        room(headingHeight + (rows.empty() ? 0 : row(rows.front(), Style::Normal, true)));
        headingRow();
        for (const QStringList& cells : rows) {
            const double height = row(cells, Style::Normal, true);
            // A row that does not fit starts a new page, where the heading row is repeated before
            // the row is placed.
            if (y_ + height > bottom_) {
                newPage();
                headingRow();
            }
            row(cells, Style::Normal, false);
            y_ += height;
        }
        // A closing rule under the last row.
        rule();
    }

    const std::vector<Page>& pages() const { return pages_; }
    double width() const { return width_; }
    double bottom() const { return bottom_; }
    double line() const { return line_; }

private:
    // Each column's share of the width, widened where an amount or a telephone would break
    // inside: the room comes from the widest column (the names), which wraps instead, as long
    // as it keeps a quarter of the page.
    std::vector<double> columnWidths(const std::vector<int>& shares,
                                     const std::vector<QStringList>& rows) const {
        // Starts from proportional shares: shares 2, 5 and 3 on 180 mm of width give 36, 90 and 54
        // mm.
        const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
        std::vector<double> width(shares.size());
        for (size_t c = 0; c < shares.size(); ++c)
            width[c] = width_ * shares[c] / total;
        // An empty share list returns its empty widths before the widest column is looked up.
        if (shares.empty())
            return width;
        // The column with the largest share, the first of equal ones, is the one that gives up
        // room.
        const size_t names =
            size_t(std::max_element(shares.begin(), shares.end()) - shares.begin());
        const QFontMetricsF metrics(printFont(Style::Normal), &device_);
        std::vector<double> wanted = width;
        double others = 0;
        for (size_t c = 0; c < shares.size(); ++c) {
            if (c == names)
                continue;
            // Every other column grows to its widest line in any data row, measured unwrapped in
            // the normal font plus padding and one pixel, and never shrinks below its share.
            for (const QStringList& cells : rows)
                for (const QString& l : cells.value(qsizetype(c)).split(QLatin1Char('\n')))
                    wanted[c] = std::max(wanted[c], metrics.horizontalAdvance(l.trimmed()) +
                                                        2 * mm(kPadMm) + 1);
            others += wanted[c];
        }
        // If the widest column would keep less than a quarter of the width, the plain shares are
        // kept and all columns wrap; otherwise it takes whatever the others left.
        if (width_ - others < width_ / 4)
            return width;
        wanted[names] = width_ - others;
        return wanted;
    }

    // Every page opens with the title, then a rule and a 4 mm gap; y_ restarts at zero since items
    // are placed relative to each page's top.
    void newPage() {
        pages_.emplace_back();
        y_ = 0;
        // A long title (a customer's long name) wraps instead of running off the page.
        const double titleLine = QFontMetricsF(printFont(Style::Title), &device_).lineSpacing();
        for (const QString& l : wrap(title_, Style::Title, width_, &device_)) {
            text(QRectF(0, y_, width_, titleLine), l, Style::Title);
            y_ += titleLine;
        }
        // Leaves 1 mm between the title's last line and the rule.
        y_ = std::max(y_, titleLine) + mm(1);
        rule();
        y_ += mm(kGapMm);
    }
    // A new page unless `height` more fits on this one.
    void room(double height) {
        // Every check compares with bottom_ rather than the paper's edge, which keeps the foot
        // free.
        if (y_ + height > bottom_)
            newPage();
    }
    // True only on the first page while y_ is above the picture's bottom; with no picture
    // pictureBottom_ stays -1, so it is always false.
    bool onFirstPageBesidePicture() const { return pages_.size() == 1 && y_ < pictureBottom_; }
    // Jumps past the picture plus a 4 mm gap; y_ only grows on a page, so afterwards the first
    // page no longer counts as beside the picture.
    void belowPicture() {
        if (onFirstPageBesidePicture())
            y_ = pictureBottom_ + mm(kGapMm);
    }
    void text(const QRectF& rect, const QString& value, Style style, bool right = false) {
        pages_.back().push_back(Item{Item::Kind::Text, rect, value, style, right});
    }
    void rule() {
        // A rule is a zero-height rect at the current y, with 0.8 mm left below it.
        pages_.back().push_back(
            Item{Item::Kind::Rule, QRectF(0, y_, width_, 0), {}, Style::Normal, false});
        y_ += mm(0.8);
    }

    QPagedPaintDevice& device_;
    QString title_;
    double dpi_;
    double width_ = 0;
    double bottom_ = 0;
    double line_ = 0;
    double y_ = 0;
    double pictureWidth_ = 0;
    double pictureBottom_ = -1;
    std::vector<Page> pages_;
};

} // namespace

PrintedPages::PrintedPages(QString title) : title_(std::move(title)) {}

void PrintedPages::addField(const QString& label, const QString& value) {
    // Blocks only record what to print; nothing is measured until print, when the device is known.
    blocks_.push_back(Block{Block::Kind::Field, label, value, {}, {}, {}, {}});
}

void PrintedPages::addHeading(const QString& text) {
    blocks_.push_back(Block{Block::Kind::Heading, text, {}, {}, {}, {}, {}});
}

void PrintedPages::addText(const QString& text) {
    blocks_.push_back(Block{Block::Kind::Text, text, {}, {}, {}, {}, {}});
}

// Stored as given; only the first page gets it, placed when the layout starts.
void PrintedPages::setPicture(const QImage& picture) {
    picture_ = picture;
}

void PrintedPages::addTable(const QStringList& headings, const std::vector<int>& shares,
                            const std::vector<bool>& rightAligned,
                            const std::vector<QStringList>& rows) {
    blocks_.push_back(Block{Block::Kind::Table, {}, {}, headings, shares, rightAligned, rows});
}

int PrintedPages::print(QPagedPaintDevice& device) const {
    // The page layout is set before the Layout is built, since it reads the printable area and dpi
    // from the device.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    // The whole document is laid out before painting, so every foot can show the total page count.
    Layout layout(device, title_, picture_);
    for (const Block& b : blocks_) {
        switch (b.kind) {
        case Block::Kind::Field:
            layout.field(b.label, b.value);
            break;
        case Block::Kind::Heading:
            layout.heading(b.label);
            break;
        case Block::Kind::Text:
            layout.paragraph(b.label);
            break;
        case Block::Kind::Table:
            layout.table(b.headings, b.shares, b.right, b.rows);
            break;
        }
    }

    QPainter painter;
    // A printer or file that refuses the painter stops printing before any page.
    if (!painter.begin(&device))
        throw Error(QStringLiteral("Yazdırma başlayamadı: yazıcı ya da dosya kabul etmedi"));
    QPen pen(Qt::black);
    // Rules are 0.2 mm thick at the device's resolution.
    pen.setWidthF(layout.mm(0.2));
    painter.setPen(pen);
    const auto& pages = layout.pages();
    // The date is taken once, so every page shows the same date of printing.
    const QString printed =
        QStringLiteral("Yazdırma tarihi: %1").arg(dateToStr(Clock::today(), activeFormat()));
    // The foot lies one line below bottom_, inside the two lines Layout left free; the date goes
    // left and the page number right on that same line.
    const QRectF foot(0, layout.bottom() + layout.line(), layout.width(), layout.line());
    for (size_t p = 0; p < pages.size(); ++p) {
        // The device starts on its first page; each later page must be opened, and a refusal stops
        // printing with that page's number.
        if (p > 0 && !device.newPage())
            throw Error(
                QStringLiteral("Printing stopped: page %1 could not be started").arg(p + 1));
        for (const Item& item : pages[p]) {
            switch (item.kind) {
            case Item::Kind::Text:
                painter.setFont(printFont(item.style));
                // TextDontClip lets a line wider than its rect show in full rather than be cut
                // off.
                painter.drawText(item.rect,
                                 Qt::TextDontClip | Qt::AlignVCenter |
                                     (item.right ? Qt::AlignRight : Qt::AlignLeft),
                                 item.text);
                break;
            case Item::Kind::Picture:
                // The picture is painted scaled into the rect chosen during layout.
                painter.drawImage(item.rect, picture_);
                break;
            case Item::Kind::Rule:
                painter.drawLine(item.rect.topLeft(), item.rect.topRight());
                break;
            }
        }
        painter.setFont(printFont(Style::Normal));
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, printed);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Sayfa %1 / %2").arg(p + 1).arg(pages.size()));
    }
    if (!painter.end())
        throw Error(QStringLiteral("Yazdırma bitemedi: yazıcı ya da dosya kabul etmedi"));
    // The number of pages laid out, all of which were painted since no error was thrown.
    return int(pages.size());
}

} // namespace ravik
