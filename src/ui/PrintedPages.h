#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;

namespace ravik {

// A document laid out on A4 pages: its title at the top of every page, then its blocks in the
// order added, long texts wrapped; a table's heading row repeats on every page the table runs
// over, and every page is numbered "Sayfa 1 / 3" with the date of printing.
class PrintedPages {
public:
    explicit PrintedPages(QString title);

    // A value under its label's column; a long or multi-line value wraps under itself.
    void addField(const QString& label, const QString& value);
    // A line of bold text that opens a group of fields.
    void addHeading(const QString& text);
    // A paragraph across the page (a list's totals).
    void addText(const QString& text);
    // A picture at the top right of the first page; the fields beside it keep clear of it.
    void setPicture(const QImage& picture);
    // A table after the blocks added so far: headings, each column's share of the width, and
    // the columns whose cells are right-aligned (amounts).
    void addTable(const QStringList& headings, const std::vector<int>& shares,
                  const std::vector<bool>& rightAligned, const std::vector<QStringList>& rows);

    // Lays the pages out on the device's paper (A4 portrait is asked for) and paints them.
    // Returns the number of pages; throws Error when the device cannot be painted on.
    int print(QPagedPaintDevice& device) const;

    const QString& title() const { return title_; }

private:
    struct Block {
        enum class Kind { Field, Heading, Text, Table } kind;
        QString label; // a field's label; a heading's or a paragraph's text
        QString value;
        QStringList headings;
        std::vector<int> shares;
        std::vector<bool> right;
        std::vector<QStringList> rows;
    };

    QString title_;
    QImage picture_;
    std::vector<Block> blocks_;
};

} // namespace ravik
