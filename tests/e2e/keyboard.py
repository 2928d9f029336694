# From start-up the keyboard alone reaches every box, page and the search box and comes back
# to the name list; Tab in the list still moves between rows; the calendar opens on Alt+Down.
# The screen reader is told of the focus only by the widget that has it.
import datetime
import os
import sqlite3

import pyatspi
from atspi import Program, fail, find, text_of

p = Program()
LIST = ("table", "table cell")


def expect_list(after):
    p.wait(lambda: p.focused and p.focused[0] in LIST, "the focus in the list after " + after)


def no_list_focus(events, after):
    for kind, detail, r, name in events:
        if kind.startswith("object:state-changed:focused") and detail == 1 and r in LIST:
            fail("%s: the list claimed the focus for %r" % (after, name))


# Start-up: the list has the focus (the birthday scan left the last customer current); Tab and
# Shift+Tab move between its rows.
p.wait(lambda: find(p.app, "table", "Müşteriler").getState().contains(pyatspi.STATE_FOCUSED),
       "the focus in the list at start-up")
p.key("Home")
p.expect_focus("table cell", "Ayşe Yılmaz", "Home in the list")
p.key("Tab")
p.expect_focus("table cell", "Berk Demir", "Tab in the list")
p.key("shift+Tab")
p.expect_focus("table cell", "Ayşe Yılmaz", "Shift+Tab in the list")
p.key("Tab")
p.expect_focus("table cell", "Berk Demir", "Tab in the list")

# Ctrl+Tab leaves the list for the pages; Tab walks the boxes of the first page and comes back
# to the list (Berk has no picture, the search box is hidden).
p.key("ctrl+Tab")
p.wait(lambda: p.focused and p.focused[0] in ("page tab list", "page tab"), "the page tabs")
boxes = [("text", "İsim [Adı Soyadı veya Ünvanı]"), ("text", "1. Adres"),
         ("text", "Telefonlar 1"), ("text", "Telefonlar 2"), ("text", "Doğum Günü"),
         ("push button", "Doğum Günü takvimi"), ("text", "2. Adres")]
for r, name in boxes:
    p.key("Tab")
    p.expect_focus(r, name, "Tab")
p.key("Tab")
expect_list("Tab on the last box")
p.key("ctrl+shift+Tab")
p.expect_focus("text", "2. Adres", "Ctrl+Shift+Tab in the list")

# F6 and Shift+F6 between the list and the box last used.
p.key("F6")
expect_list("F6 from a box")
p.key("F6")
p.expect_focus("text", "2. Adres", "F6 from the list")
p.key("shift+F6")
expect_list("Shift+F6 from a box")

# Every page from the tab row, and its first box.
p.key("ctrl+Tab")
for page, first in [("Yapılan İşlemler", "Yapılan İşlemler"), ("Notlar", "Not 1"),
                    ("Ücret", "Ücret")]:
    p.key("Right")
    p.expect_focus("page tab", page, "Right on the tab row")
    p.key("Tab")
    p.expect_focus("text", first, "Tab from the tab row")
    p.key("shift+Tab")
p.key("Left", "Left", "Left")
p.expect_focus("page tab", "Genel Bilgiler", "Left on the tab row")

# The search box has a key of its own; typing there moves the current customer without the
# list claiming the focus, and F6 comes back to the list.
p.key("ctrl+shift+f")
p.expect_focus("text", "Bul", "Ctrl+Shift+F")
p.take_events()
p.type("ce")
p.wait(lambda: find(p.app, "table cell", "Berk Demir") is None, "the list narrowed")
no_list_focus(p.take_events(), "typing in the search box")
p.key("BackSpace", "BackSpace")
p.wait(lambda: find(p.app, "table cell", "Berk Demir"), "the whole list again")
no_list_focus(p.take_events(), "emptying the search box")
p.key("F6")
expect_list("F6 from the search box")
p.key("shift+F6")
p.expect_focus("text", "Bul", "Shift+F6 from the list")
p.key("ctrl+f")  # Bul hides the box, and the focus goes on to the list
expect_list("hiding the search box")

# A new record made from a box: the box keeps the focus and the list stays quiet.
p.key("F6")
p.wait(lambda: p.focused and p.focused[0] == "text", "a box")
p.take_events()
p.key("ctrl+n")
p.wait(lambda: find(p.app, "push button", "Kaydet").getState().contains(pyatspi.STATE_SHOWING),
       "the editing look")
p.key("ctrl+g")
no_list_focus(p.take_events(), "Ctrl+N and Ctrl+G in a box")

# The calendar: Alt+Down opens it on the birthday, in Turkish, and changes nothing; a day
# picked there is stored.
p.key("F6", "Home")
p.expect_focus("table cell", "Ayşe Yılmaz", "Home in the list")
p.key("ctrl+Tab")
for r, name in boxes[:6]:
    p.key("Tab")
p.expect_focus("push button", "Doğum Günü takvimi", "Tab to the calendar")
birthday = find(p.app, "text", "Doğum Günü")
soon = os.environ["SOON"]
months = ["Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül",
          "Ekim", "Kasım", "Aralık"]
day = datetime.datetime.strptime(soon, "%d.%m.%Y").date()


def calendar_opens():
    # The calendar's month button, in Turkish, and its day in the focus.
    p.wait(lambda: p.shown("push button", months[day.month - 1]),
           "the calendar open on %s, in Turkish" % soon)
    p.expect_focus("table", "Günler", "opening the calendar")


p.take_events()
p.key("alt+Down")
calendar_opens()
if text_of(birthday) != soon:
    fail("Alt+Down changed the birthday to " + text_of(birthday))
p.key("Escape")
p.expect_focus("push button", "Doğum Günü takvimi", "Escape in the calendar")
if text_of(birthday) != soon:
    fail("the calendar changed the birthday to " + text_of(birthday))
p.take_events()
p.key("alt+Down")
calendar_opens()
p.key("Right", "Return")
picked = (day + datetime.timedelta(days=1)).strftime("%d.%m.%Y")
p.wait(lambda: text_of(birthday) == picked, "the picked day %s in the box" % picked)
p.key("ctrl+s")
p.wait(lambda: p.shown("notification", "Kaydedildi."), "the message of Ctrl+S")
stored = sqlite3.connect(os.path.join(os.environ["WORK"], "Veri.db")).execute(
    "SELECT DogumGunu FROM Veri WHERE Isim = 'Ayşe Yılmaz'").fetchone()[0]
if stored != picked:
    fail("stored birthday %r, not %r" % (stored, picked))

# The search box leads on to the list with Down or Enter.
for key in ["Down", "Return"]:
    p.key("ctrl+shift+f")
    p.expect_focus("text", "Bul", "Ctrl+Shift+F")
    p.type("a")
    p.key(key)
    expect_list(key + " in the search box")
p.key("ctrl+f")
expect_list("hiding the search box")

# F6 passes over the worked-out balance: back to the box last typed into.
p.key("ctrl+Tab", "Right", "Right", "Right")
p.expect_focus("page tab", "Ücret", "Right on the tab row")
for name in ["Ücret", "Alınan", "Kalan"]:
    p.key("Tab")
    p.expect_focus("text", name, "Tab on the last page")
p.key("F6")
expect_list("F6 from Kalan")
p.key("F6")
p.expect_focus("text", "Alınan", "F6 back to the pages")
p.key("F6")
expect_list("F6 from Alınan")
p.key("ctrl+Tab", "Left", "Left", "Left")
p.expect_focus("page tab", "Genel Bilgiler", "Left on the tab row")

# The calendar: Page Down turns a month, Ctrl+Page Down a year; the day is said in full.
days_tr = ["Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"]


def in_full(d):
    return "%d %s %d, %s" % (d.day, months[d.month - 1], d.year, days_tr[d.weekday()])


def add_months(d, n):
    month = d.month - 1 + n
    year, month = d.year + month // 12, month % 12 + 1
    for last in (31, 30, 29, 28):
        try:
            return datetime.date(year, month, min(d.day, last))
        except ValueError:
            continue


for r, name in boxes[:6]:
    p.key("Tab")
p.expect_focus("push button", "Doğum Günü takvimi", "Tab to the calendar")
shown_day = datetime.datetime.strptime(picked, "%d.%m.%Y").date()
p.take_events()
p.key("alt+Down")
p.wait(lambda: p.shown("notification", in_full(shown_day)), "the day said in full on opening")
for key, months_on in [("Next", 1), ("ctrl+Next", 12), ("Prior", -1), ("ctrl+Prior", -12)]:
    shown_day = add_months(shown_day, months_on)
    p.take_events()
    p.key(key)
    p.wait(lambda: p.shown("notification", in_full(shown_day)),
           "%s in the calendar saying %s" % (key, in_full(shown_day)))
p.key("Escape")
p.expect_focus("push button", "Doğum Günü takvimi", "Escape in the calendar")
if text_of(birthday) != picked:
    fail("moving in the calendar changed the birthday to " + text_of(birthday))

# Enter in the settings' number box saves and closes.
p.key("F4")
settings = p.wait(lambda: find(p.app, "dialog", "Ayarlar"), "the settings window")
for _ in range(3):
    if p.focused and p.focused[:2] == ("text", "Gün"):
        break
    p.key("Tab")
    p.pump(0.3)
p.expect_focus("text", "Gün", "Tab in Ayarlar")
p.key("ctrl+a")
p.type("7")
p.key("Return")
p.wait(lambda: not settings.getState().contains(pyatspi.STATE_SHOWING), "Enter in Gün saving")
stored = sqlite3.connect(os.path.join(os.environ["WORK"], "Ayar.db")).execute(
    "SELECT Gun FROM Ayar").fetchone()[0]
if stored != 7:
    fail("Enter in Gün stored %r, not 7" % stored)

# Coming birthdays: the number box keeps the focus while the list fills anew, and the count
# at the foot is said.
p.key("F7")
p.wait(lambda: find(p.app, "dialog", "Yaklaşan Doğum Günleri"), "the coming birthdays")
p.expect_focus("spin button", "Gün sayısı", "opening with no birthday in the days")
p.take_events()
p.key("ctrl+a")
p.type("45")
p.key("Return")
p.wait(lambda: p.shown("notification", "2 müşteri."), "the count said after Enter")
no_list_focus(p.take_events(), "Enter in the number box")
p.key("Up")
p.wait(lambda: find(p.app, "spin button", "Gün sayısı") and p.shown("notification", "2 müşteri."),
       "the count said after Up")
no_list_focus(p.take_events(), "Up in the number box")
p.expect_focus("spin button", "Gün sayısı", "refilling the list")
p.key("Escape")
print("keyboard: all parts reached")
