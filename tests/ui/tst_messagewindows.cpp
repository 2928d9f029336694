// "WhatsApp'tan Yaz" from the card, Alacaklar and Yaklaşan Doğum Günleri, and "İleti İzni…":
// the link handed to the desktop, the consent rule, and the history line, for the customer the
// user sees, by id.
#include "ListFixture.h"

#include "../messages/FakeGateway.h"

#include "data/Store.h"
#include "messages/MessageSettings.h"
#include "text/ActiveSettings.h"
#include "text/Clock.h"
#include "ui/ComingBirthdaysWindow.h"
#include "ui/DebtorsWindow.h"
#include "ui/HistoryWindow.h"
#include "ui/MessageWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QUrlQuery>

using namespace ravik;

namespace {

// Stands for the desktop's handler of https links: keeps what it was asked to open.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// A shop's table: a debtor whose mobile is her second number, a debtor with a landline only and
// a picture, one with a mobile, and one who owes nothing; two birthdays today.
void addShop(const UiTables& tt) {
    tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Tel1, Tel2, DogumGunu, Ucret, Alinan) VALUES "
                       "('Ayşe Yılmaz', '0212 444 55 66', '0532 111 22 33', '14.12.1980', "
                       "1500, 250), "
                       "('Berk Kaya', '0216 333 44 55', NULL, '01.05.1970', 100, 0), "
                       "('Cem Şahin', '+90 533 222 33 44', NULL, '14.12.1990', 50, 0), "
                       "('Deniz Ak', '0535 999 88 77', NULL, NULL, 0, 0)"});
    auto t = tt.customers();
    for (t->first(); !t->eof(); t->next())
        if (t->fieldByName("Isim")->asString() == "Berk Kaya") {
            t->edit();
            t->fieldByName("Resim")->setBytes(bitmapBytes());
            t->post();
        }
}

qint64 idOf(MainWindow& w, const QString& name) {
    Dataset* t = w.customers();
    for (int pos = 0; pos < t->recordCount(); ++pos)
        if (t->viewName(pos) == name)
            return t->viewId(pos);
    return 0;
}

void show(MainWindow& w, const QString& name) {
    Dataset* t = w.customers();
    t->moveTo(t->viewPositionOf(idOf(w, name)));
}

// The messages in the customer's history, "channel|text", newest first.
QStringList messages(MainWindow& w, qint64 id) {
    QStringList out;
    for (const History::Line& l : w.customers()->store().history(id))
        if (l.what == QLatin1String(Outreach::kMessage))
            out << l.field + "|" + l.after.toString();
    return out;
}

// The message window's part: the kind chosen, then "WhatsApp'ta Aç" as its handler runs it,
// an error going to the one error display.
struct Writer {
    int kind = -1; // none: the window's own choice
    QString kindShown;
    QString text;

    int operator()(QDialog* d) {
        auto* w = qobject_cast<MessageWindow*>(d);
        if (!w)
            return QDialog::Rejected;
        auto* kinds = w->findChild<QComboBox*>("ComboBox1");
        if (kind >= 0)
            kinds->setCurrentIndex(kinds->findData(kind));
        kindShown = kinds->currentText();
        text = w->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
        try {
            w->openWhatsApp();
        } catch (const Error& e) {
            Prompts::instance().showError(e.message());
        }
        return w->result();
    }
};

// The gateway of the settings: the fake one at `url`.
void useGateway(const QString& url) {
    Messages::MessageSettings m = Messages::MessageSettings::load();
    m.gateway.url = url;
    m.gateway.method = "GET";
    m.gateway.success = "^00";
    m.save();
}

// Runs a list's command as its handler does; what it asked and showed, the errors as "error:"
// and their text.
QStringList run(const std::function<void()>& command) {
    try {
        command();
    } catch (const Error& e) {
        Prompts::instance().showError(e.message());
    }
    QStringList asked;
    for (const Prompts::Asked& a : Prompts::instance().takeAsked())
        asked << a.kind + ": " + a.text;
    return asked;
}

QString textOf(const QUrl& url) {
    return QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded);
}

} // namespace

class TestMessageWindows : public QObject {
    Q_OBJECT
private slots:
    void init() {
        setActiveFormat(FormatSettings::turkish());
        Clock::setToday(QDate(2026, 12, 14));
        QDesktopServices::setUrlHandler("https", &links, "open");
        links.opened.clear();
    }
    void cleanup() {
        Clock::setToday(QDate());
        QDesktopServices::unsetUrlHandler("https");
        Prompts::instance().modalRunner = nullptr;
    }

    // From the card: the link for the customer on screen, the balance in the money format,
    // the consent rule, and the refusal of a customer with no mobile.
    void fromTheCard_data() {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("consented");
        QTest::addColumn<QString>("link"); // empty: refused
        QTest::addColumn<QString>("error");
        const int greeting = int(Messages::Kind::Greeting),
                  debt = int(Messages::Kind::DebtReminder);
        QTest::newRow("debt reminder, her second number, no consent needed")
            << "Ayşe Yılmaz" << debt << false << "https://wa.me/905321112233?text="
            << "";
        QTest::newRow("greeting without consent")
            << "Ayşe Yılmaz" << greeting << false << ""
            << "'Ayşe Yılmaz' ticari ileti izni vermemiş: doğum günü kutlaması gönderilmez. İzni "
               "kartta \"İleti İzni…\" ile kaydedin.";
        QTest::newRow("greeting with consent")
            << "Ayşe Yılmaz" << greeting << true << "https://wa.me/905321112233?text="
            << "";
        QTest::newRow("+90 number")
            << "Cem Şahin" << debt << false << "https://wa.me/905332223344?text="
            << "";
        QTest::newRow("debt reminder to one who owes nothing")
            << "Deniz Ak" << debt << false << ""
            << "'Deniz Ak' borçlu değil (kalan ₺0,00): borç hatırlatması gönderilmez.";
        QTest::newRow("landline only")
            << "Berk Kaya" << debt << false << ""
            << "'Berk Kaya' için cep telefonu yok: 0216 333 44 55 bir cep numarası (05xx) değil.";
    }
    void fromTheCard() {
        QFETCH(QString, customer);
        QFETCH(int, kind);
        QFETCH(bool, consented);
        QFETCH(QString, link);
        QFETCH(QString, error);
        UiTables tt;
        addShop(tt);
        MainWindow w(tt.dir.path());
        const qint64 id = idOf(w, customer);
        if (consented)
            w.customers()->store().setConsent(id,
                                              {true, QDateTime::currentDateTimeUtc(), "imzalı"});
        show(w, customer);
        Writer writer;
        writer.kind = kind;
        Prompts::instance().modalRunner = std::ref(writer);
        try {
            w.writeMessage();
        } catch (const Error& e) {
            Prompts::instance().showError(e.message());
        }
        QCOMPARE(shownErrors(), error.isEmpty() ? QStringList() : QStringList{error});
        if (link.isEmpty()) {
            QCOMPARE(links.opened, QList<QUrl>());
            QCOMPARE(messages(w, id), QStringList());
            return;
        }
        QCOMPARE(links.opened.size(), 1);
        QVERIFY2(links.opened[0].toString(QUrl::FullyEncoded).startsWith(link),
                 qPrintable(links.opened[0].toString()));
        QCOMPARE(textOf(links.opened[0]), writer.text.trimmed());
        QCOMPARE(messages(w, id), QStringList{"WhatsApp|" + writer.text.trimmed()});
        if (kind == int(Messages::Kind::DebtReminder))
            QVERIFY2(writer.text.contains(customer == "Cem Şahin" ? "₺50,00" : "₺1.250,00"),
                     qPrintable(writer.text));
    }

    // On the card, a debtor is written about the debt by default; anyone else a free text.
    void cardChoosesTheKind() {
        UiTables tt;
        addShop(tt);
        MainWindow w(tt.dir.path());
        Writer writer;
        Prompts::instance().modalRunner = std::ref(writer);
        show(w, "Cem Şahin");
        w.writeMessage();
        QCOMPARE(writer.kindShown, QString("Borç hatırlatması"));
        show(w, "Deniz Ak");
        try {
            w.writeMessage();
        } catch (const Error& e) {
            Prompts::instance().showError(e.message());
        }
        QCOMPARE(writer.kindShown, QString("Serbest metin"));
        // A free text may be commercial: it asks for consent too.
        QCOMPARE(shownErrors().size(), 1);
    }

    // Alacaklar lists by debt, not in the card file's order, and the list may be narrowed on
    // the main window: the message goes to the customer on the chosen row, by id.
    void fromAlacaklar() {
        UiTables tt;
        addShop(tt);
        OpenList<DebtorsWindow> w(tt);
        w.mainWindow.showDebtors();
        QCOMPARE(w.rows().size(), 3);
        QVERIFY(w.rows()[2].startsWith("Cem Şahin|"));
        w.view->setCurrentIndex(w.view->model()->index(2, 0));
        Writer writer;
        Prompts::instance().modalRunner = std::ref(writer);
        w.list.writeMessage();
        QCOMPARE(writer.kindShown, QString("Borç hatırlatması"));
        QCOMPARE(links.opened.size(), 1);
        QVERIFY(links.opened[0].toString().startsWith("https://wa.me/905332223344?text="));
        QVERIFY(textOf(links.opened[0]).contains("₺50,00"));
        QCOMPARE(messages(w.mainWindow, idOf(w.mainWindow, "Cem Şahin")).size(), 1);
        QCOMPARE(messages(w.mainWindow, idOf(w.mainWindow, "Ayşe Yılmaz")).size(), 0);

        // Deleted by another counter since the list was filled: refused, nothing opened.
        w.view->setCurrentIndex(w.view->model()->index(0, 0));
        tt.sql("Veri.db", {"DELETE FROM Veri WHERE Isim = 'Ayşe Yılmaz'"});
        try {
            w.list.writeMessage();
        } catch (const Error& e) {
            Prompts::instance().showError(e.message());
        }
        QCOMPARE(shownErrors(),
                 QStringList{"'Ayşe Yılmaz' artık müşteriler arasında yok: başka bir kasada ya da "
                             "başka bir programda silinmiş."});
        QCOMPARE(links.opened.size(), 1);
    }

    // Yaklaşan Doğum Günleri writes greetings: only to a customer who consented.
    void fromComingBirthdays() {
        UiTables tt;
        addShop(tt);
        OpenList<ComingBirthdaysWindow> w(tt);
        const qint64 cem = idOf(w.mainWindow, "Cem Şahin");
        w.mainWindow.customers()->store().setConsent(
            cem, {true, QDateTime::currentDateTimeUtc(), "imzalı form"});
        w.mainWindow.showComingBirthdays();
        QCOMPARE(w.rows().size(), 2);
        Writer writer;
        Prompts::instance().modalRunner = std::ref(writer);
        for (int row = 0; row < 2; ++row) {
            w.view->setCurrentIndex(w.view->model()->index(row, 0));
            w.list.writeMessage();
        }
        QCOMPARE(writer.kindShown, QString("Doğum günü kutlaması"));
        QCOMPARE(shownErrors().size(), 1);
        QCOMPARE(links.opened.size(), 1);
        QVERIFY(links.opened[0].toString().startsWith("https://wa.me/905332223344?text="));
        QVERIFY(textOf(links.opened[0]).startsWith("Sevgili Cem Şahin, doğum gününüzü kutlar"));
    }

    // No program to open links: said so, and the history claims no message.
    void linkNotOpened() {
        UiTables tt;
        addShop(tt);
        MainWindow w(tt.dir.path());
        QDesktopServices::unsetUrlHandler("https");
        show(w, "Cem Şahin");
        Writer writer;
        Prompts::instance().modalRunner = std::ref(writer);
        w.writeMessage();
        const QStringList errors = shownErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("WhatsApp açılamadı"), qPrintable(errors[0]));
        QCOMPARE(messages(w, idOf(w, "Cem Şahin")), QStringList());
    }

    // "İleti İzni…" records the consent of the customer on screen; the card shows it.
    void consentRecorded() {
        UiTables tt;
        addShop(tt);
        MainWindow w(tt.dir.path());
        auto* shown = w.findChild<QLabel*>("Izin1");
        show(w, "Berk Kaya");
        QCOMPARE(shown->text(), QString("İleti izni yok"));
        Prompts::instance().modalRunner = [](QDialog* d) {
            d->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
            d->findChild<QComboBox*>("ComboBox1")->setCurrentText("dükkânda sözlü");
            qobject_cast<ConsentWindow*>(d)->saveConsent();
            return d->result();
        };
        w.editConsent();
        const QString today = QDate::currentDate().toString("dd.MM.yyyy");
        QCOMPARE(shown->text(), "İleti izni var: " + today + ", dükkânda sözlü");
        const auto kept = w.customers()->store().consent(idOf(w, "Berk Kaya"));
        QVERIFY(kept && kept->given);
        QCOMPARE(kept->how, QString("dükkânda sözlü"));
        // The history tells it in words.
        HistoryWindow history(&w, "Berk Kaya",
                              w.customers()->store().history(idOf(w, "Berk Kaya")));
        auto* lines = history.findChild<QTableWidget*>("ListView1");
        QStringList first;
        for (int c = 2; c < lines->columnCount(); ++c)
            first << lines->item(0, c)->text();
        QCOMPARE(first, QStringList({"ileti izni", "İleti İzni", "(boş)", "var (dükkânda sözlü)"}));
        show(w, "Ayşe Yılmaz");
        QCOMPARE(shown->text(), QString("İleti izni yok"));
        // The picture of the customer whose consent changed is still there.
        show(w, "Berk Kaya");
        QCOMPARE(w.customers()->fieldByName("Resim")->bytes(), bitmapBytes());
    }

    // "Toplu SMS" in Alacaklar: those who owe, after a list to confirm that names who is left
    // out; one history line for each message the gateway took, none for one it refused.
    void smsToAllDebtors_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<QString>("error");
        QTest::newRow("taken") << httpAnswer(200, "00 1234") << 1 << "";
        QTest::newRow("refused") << httpAnswer(200, "30") << 0
                                 << "0 SMS gönderildi. Gönderilemeyen 2 müşteri:\nAyşe Yılmaz: SMS "
                                    "sağlayıcısı iletiyi almadı (HTTP 200): 30\nCem Şahin: SMS "
                                    "sağlayıcısı iletiyi almadı (HTTP 200): 30.";
    }
    void smsToAllDebtors() {
        QFETCH(QByteArray, answer);
        QFETCH(int, recorded);
        QFETCH(QString, error);
        UiTables tt;
        addShop(tt);
        // The shop owes her: no reminder.
        tt.sql("Veri.db", {"INSERT INTO Veri (Isim, Tel1, Ucret, Alinan) VALUES ('Ece Su', "
                           "'0536 777 66 55', 0, 40)"});
        FakeGateway gateway(answer);
        useGateway(gateway.url("/sms?to={numara}&m={mesaj}"));
        OpenList<DebtorsWindow> w(tt);
        w.mainWindow.showDebtors();
        Prompts::instance().takeAsked();
        Prompts::instance().queueAnswer(QMessageBox::Yes);
        const QString question = "question: Borç hatırlatması SMS ile 2 müşteriye gönderilecek:\n"
                                 "Ayşe Yılmaz (+905321112233)\nCem Şahin (+905332223344)\n\n"
                                 "Gönderilmeyecek:\nBerk Kaya: cep telefonu yok\n\nGönderilsin mi?";
        QCOMPARE(run([&] { w.list.sendToAll(); }),
                 QStringList({question,
                              error.isEmpty() ? "message: 2 SMS gönderildi." : "error: " + error}));
        QCOMPARE(gateway.requests.size(), 2);
        QVERIFY(FakeGateway::firstLineOf(gateway.requests[0])
                    .startsWith("GET /sms?to=905321112233&m="));
        QVERIFY(FakeGateway::firstLineOf(gateway.requests[1])
                    .startsWith("GET /sms?to=905332223344&m="));
        const QStringList ayse = messages(w.mainWindow, idOf(w.mainWindow, "Ayşe Yılmaz"));
        QCOMPARE(ayse.size(), recorded);
        if (recorded)
            QVERIFY2(ayse[0].startsWith("SMS|Sayın Ayşe Yılmaz,") && ayse[0].contains("₺1.250,00"),
                     qPrintable(ayse[0]));
        QCOMPARE(messages(w.mainWindow, idOf(w.mainWindow, "Cem Şahin")).size(), recorded);
        QCOMPARE(messages(w.mainWindow, idOf(w.mainWindow, "Ece Su")).size(), 0);
    }

    // "Toplu SMS" in Yaklaşan Doğum Günleri greets the birthdays of the day, only those who
    // consented; answering "Hayır" sends nothing.
    void smsGreetingsOfTheDay() {
        UiTables tt;
        addShop(tt);
        FakeGateway gateway(httpAnswer(200, "00 1"));
        useGateway(gateway.url("/sms?to={numara}&m={mesaj}"));
        OpenList<ComingBirthdaysWindow> w(tt);
        w.mainWindow.customers()->store().setConsent(
            idOf(w.mainWindow, "Cem Şahin"), {true, QDateTime::currentDateTimeUtc(), "imzalı"});
        w.mainWindow.showComingBirthdays();
        Prompts::instance().takeAsked();
        Prompts::instance().queueAnswer(QMessageBox::No);
        const QString question =
            "question: Doğum günü kutlaması SMS ile 1 müşteriye gönderilecek:\n"
            "Cem Şahin (+905332223344)\n\nGönderilmeyecek:\nAyşe Yılmaz: "
            "ileti izni yok\n\nGönderilsin mi?";
        QCOMPARE(run([&] { w.list.sendToAll(); }), QStringList{question});
        QCOMPARE(gateway.requests.size(), 0);
        Prompts::instance().queueAnswer(QMessageBox::Yes);
        QCOMPARE(run([&] { w.list.sendToAll(); }),
                 QStringList({question, "message: 1 SMS gönderildi."}));
        QCOMPARE(gateway.requests.size(), 1);
        QCOMPARE(messages(w.mainWindow, idOf(w.mainWindow, "Cem Şahin")).size(), 1);
        QCOMPARE(messages(w.mainWindow, idOf(w.mainWindow, "Ayşe Yılmaz")).size(), 0);
    }

private:
    LinkRecorder links;
};

QTEST_MAIN(TestMessageWindows)
#include "tst_messagewindows.moc"
