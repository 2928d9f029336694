// The status bar: the record counter and the messages a keyboard user hears.
#include "MainWindow.h"

#include "Accessibility.h"
#include "WindowScale.h"
#include "controls/SpokenLine.h"
#include "data/DataSource.h"
#include "data/Dataset.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>

#include <functional>

namespace ravik {

void MainWindow::buildStatusBar(const WindowScale& s) {
    statusBar_ = new QFrame(this);
    Accessibility::setRole(statusBar_, QAccessible::StatusBar);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setAccessibleName(QStringLiteral("Durum çubuğu"));
    auto* row = new QHBoxLayout(statusBar_);
    row->setContentsMargins(0, s(2), 0, s(1));
    row->setSpacing(s(2));
    const struct {
        QString text;
        Qt::Alignment align;
        bool sunken;
    } panels[] = {{QStringLiteral("Kayıt"), Qt::AlignRight, false},
                  {{}, Qt::AlignLeft, true},
                  {{}, Qt::AlignLeft, true},
                  {QStringLiteral(" "), Qt::AlignHCenter, false},
                  {{}, Qt::AlignLeft, true},
                  {{}, Qt::AlignLeft, true}};
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(statusBar_);
        // The blank spacer and the unused panels say nothing.
        if (i >= 3)
            Accessibility::setRole(panel, QAccessible::Separator);
        panel->setText(panels[i].text);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setAlignment(panels[i].align | Qt::AlignVCenter);
        if (panels[i].sunken)
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 5)
            panel->setFixedWidth(s(50));
        panel->setFixedHeight(s(16));
        row->addWidget(panel, i == 5 ? 1 : 0);
        panels_.append(panel);
    }
    showPanel(1, {});
    showPanel(2, {});
    // The last panel carries the messages of the keyboard commands.
    message_ = new SpokenLine(panels_[5]);
    message_->setObjectName(QStringLiteral("Message"));
    auto* inside = new QHBoxLayout(panels_[5]);
    inside->setContentsMargins(s(2), 0, s(2), 0);
    inside->addWidget(message_);
}

void MainWindow::showPanel(int panel, const QString& value) {
    static const QString meaning[] = {
        {}, QStringLiteral("Kayıt numarası"), QStringLiteral("Kayıt sayısı")};
    panels_[panel]->setText(value);
    panels_[panel]->setAccessibleName(
        value.isEmpty() ? meaning[panel] : meaning[panel] + QStringLiteral(": ") + value);
}

QString MainWindow::panelText(int panel) const {
    return panels_.value(panel)->text();
}

namespace {

// Tells the window of every change of the customers' view or of the current one.
class ViewFollower : public DataLink {
public:
    explicit ViewFollower(std::function<void()> changed) : changed_(std::move(changed)) {}
    void dataEvent(DataEvent event, Field*) override {
        if (event == DataEvent::DataSetChanged || event == DataEvent::Scrolled ||
            event == DataEvent::StateChanged)
            changed_();
    }

private:
    std::function<void()> changed_;
};

} // namespace

void MainWindow::followRecordCounter() {
    // Empty until the list is first used; from then on it stays true through searches, deletes
    // and moves made by other commands.
    counterFollower_ = std::make_unique<ViewFollower>([this] {
        if (counterShown_)
            updateRecordCounter();
    });
    customerSource_->addLink(counterFollower_.get());
}

void MainWindow::updateRecordCounter() {
    counterShown_ = true;
    showPanel(1, QString::number(customers_->recNo()));
    // A card kept on screen after its customer was deleted elsewhere is no longer counted.
    showPanel(2,
              QString::number(customers_->recordCount() - (customers_->isCurrentLost() ? 1 : 0)));
}

void MainWindow::showReachable() {
    const QString down =
        QStringLiteral("Sunucuya ulaşılamıyor; yeniden bağlanmaya çalışılıyor. Başka kasaların "
                       "değişiklikleri şimdilik görünmüyor.");
    message_->setToolTip(customers_->unreachableReason());
    const bool reachable = customers_->isReachable();
    if (reachable == standing_.isEmpty())
        return; // another try that failed: said already
    standing_ = reachable ? QString() : down;
    say(reachable ? QStringLiteral("Sunucuya yeniden bağlanıldı.") : QString());
}

void MainWindow::say(const QString& message) {
    // A standing message comes back when a passing one is cleared.
    const QString text = message.isEmpty() ? standing_ : message;
    message_->say(text);
}

QString MainWindow::saveOrCancel() const {
    const auto key = [](QKeyCombination k) {
        return QKeySequence(k).toString(QKeySequence::NativeText);
    };
    return QStringLiteral("%1 (%2) ya da %3 (%4).")
        .arg(saveButton_->text(), key(Qt::CTRL | Qt::Key_S), cancelButton_->text(),
             key(Qt::CTRL | Qt::Key_G));
}

void MainWindow::refused(const QToolButton* button) {
    if (button == saveButton_)
        say(QStringLiteral("Kaydedilecek bir değişiklik yok."));
    else if (button == cancelButton_)
        say(QStringLiteral("Geri alınacak bir değişiklik yok."));
    else
        say(QStringLiteral("Kayıt düzenleniyor: önce ") + saveOrCancel());
}

} // namespace ravik
