#pragma once

#include "../db/Fixture.h"
#include "text/Errors.h"
#include "ui/controls/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

// Fresh tables as ravikpro-tables makes them (one settings row), and the prompts scripted so
// that nothing blocks.
struct UiTables : TempTables {
    UiTables() {
        sql("Ayar.db", {"INSERT INTO Ayar (Gun, Aktif) VALUES (0, 1)"});
        ravik::Prompts::instance().setScripted(true);
        ravik::Prompts::instance().takeAsked();
    }
    ~UiTables() { ravik::Prompts::instance().takeAsked(); }
};

// Holds the main window's idle animation still on the faceless portrait, so that a click on the
// picture place reaches the placeholder.
inline void holdPortrait(QWidget& mainWindow) {
    mainWindow.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    for (const char* face : {"Image2", "Image3"})
        mainWindow.findChild<QWidget*>(QLatin1String(face))->hide();
}

// The texts of the error boxes shown since the last call.
inline QStringList shownErrors() {
    QStringList texts;
    for (const auto& a : ravik::Prompts::instance().takeAsked())
        if (a.kind == "error")
            texts << a.text;
    return texts;
}

inline QByteArray bitmapBytes(QSize size = {20, 10}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The next error box runs for real, in its own modal loop, as the user meets it: while it is
// open the mouse button comes up over `window` at `at` (the end of the click that raised the
// error, which the box takes), then its OK closes it.
class RealErrorBox {
public:
    RealErrorBox(QWindow* window, QPoint at) {
        ravik::Prompts::instance().setScripted(false);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this, window, at] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll_.stop();
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            box->button(QMessageBox::Ok)->click();
        });
        poll_.start(10);
    }
    ~RealErrorBox() { ravik::Prompts::instance().setScripted(true); }

private:
    QTimer poll_;
};
