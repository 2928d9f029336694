#include "Application.h"

#include "Artwork.h"
#include "controls/Prompts.h"
#include "data/Picture.h"
#include "text/Errors.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QTranslator>

namespace ravik {

namespace {
int noArgc = 1;
char programName[] = "ravikpro";
char* noArgv[] = {programName, nullptr};
} // namespace

Application::Application() : QApplication(noArgc, noArgv) {
    setApplicationName(QStringLiteral("RavikPro"));
    setWindowIcon(Artwork::programIcon());
    // Pictures pasted from other programs are held to the limit of the stored ones.
    usePictureLimit();
    loadTurkishTranslations();
    // Only the main window ends the program (its close handler quits): closing the picture
    // viewer while the main window is hidden must not.
    setQuitOnLastWindowClosed(false);
    // Sees a press after its focus change and before the widget does.
    installEventFilter(this);
}

void Application::loadTurkishTranslations() {
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                 QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt; // English buttons, but the program works
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    // The press reaches its widget after the focus change. When that change was refused, the
    // press must not act as well: a list would move, a button would go down and hand the
    // refused value over a second time.
    if (event->type() == QEvent::MouseButtonPress && pressDepth_ == 1 && !pressDelivered_) {
        pressDelivered_ = true;
        if (errorInPress_)
            return true;
    }
    return QApplication::eventFilter(watched, event);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease && receiver == dropRelease_) {
        dropRelease_ = nullptr;
        if (auto* button = qobject_cast<QAbstractButton*>(receiver))
            button->setDown(false);
        return true;
    }
    // Counted where a widget receives it: that is where the focus moves.
    const bool press = type == QEvent::MouseButtonPress && receiver->isWidgetType();
    Qt::MouseButton pressed = Qt::NoButton;
    if (press) {
        // A new press means the release of an earlier one has come, wherever it went.
        dropRelease_ = nullptr;
        pressed = static_cast<QMouseEvent*>(event)->button();
        if (pressDepth_++ == 0)
            pressDelivered_ = false;
    }
    bool handled = true;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        errorInPress_ = errorInPress_ || pressDepth_ > 0;
    }
    // The error box's own loop may have taken the release already: drop only one still to come.
    if (press && --pressDepth_ == 0 && std::exchange(errorInPress_, false) &&
        (QGuiApplication::mouseButtons() & pressed))
        dropRelease_ = receiver;
    return handled;
}

void Application::endRequested(bool quitting) {
    if (!quitting)
        return;
    ending_ = true;
    // Not quit(): that asks the windows first, and one still editing would refuse.
    QCoreApplication::exit(0);
}

void Application::showCurrentException() {
    try {
        throw;
    } catch (const Error& e) {
        Prompts::instance().showError(e.message());
    } catch (const std::exception& e) {
        Prompts::instance().showError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace ravik
