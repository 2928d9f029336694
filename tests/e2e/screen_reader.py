# What a screen reader finds in the main window, the picture viewer and the settings window:
# roles, names, the captions' label-for relations, the keys of the commands, and a spoken
# message where a command from the keyboard gives no other sign.
import subprocess

import pyatspi
from atspi import Program, describe, fail, find, related, text_of, walk

p = Program()
main = p.wait(lambda: find(p.app, "frame", "RavikPro 1.1"), "the main window as a frame")


def check(ok, message):
    if not ok:
        fail(message)


# Everything that takes the focus has a name; the row marks read as words, not "▶", "*", "I".
for obj in walk(main):
    state = obj.getState()
    if state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING):
        check(obj.name.strip(), "no name: " + describe(obj))
marks = {o.name for o in walk(main) if o.getRoleName() == "table row header"}
check(marks <= {"", "Seçili kayıt"} and "Seçili kayıt" in marks, "row marks: %s" % marks)
for r, name in [("status bar", "Durum çubuğu"), ("tool bar", "Araç çubuğu"),
                ("filler", "Genel Bilgiler"), ("filler", "Notlar"), ("filler", "Ücret"),
                ("label", "Kayıt sayısı"), ("image", "Resim")]:
    check(find(main, r, name), "no %s %r" % (r, name))
check(find(main, "label", "Kayıt numarası") or find(main, "label", "Kayıt numarası: 3"),
      "the record number panel has no name")

# Each caption is the label of its box.
for caption, box in [("İsim [Adı Soyadı veya Ünvanı]", "İsim [Adı Soyadı veya Ünvanı]"),
                     ("1. Adres", "1. Adres"), ("Doğum Günü", "Doğum Günü"),
                     ("2. Adres", "2. Adres"), ("Alınan", "Alınan"), ("Kalan", "Kalan")]:
    label = find(main, "label", caption)
    check(label and [t.name for t in related(label, pyatspi.RELATION_LABEL_FOR)] == [box],
          "%r is not the label of %r" % (caption, box))
    boxes = [o for o in walk(main) if o.getRoleName() == "text" and o.name == box]
    check(boxes and [t.name for t in related(boxes[0], pyatspi.RELATION_LABELLED_BY)] ==
          [caption], "%r is not labelled by %r" % (box, caption))

# The commands' keys; the birthday's form, and that it is empty (Cem, current at start, has
# one; Berk has none).
for button, key in [("Yeni Ekle", "Ctrl+N"), ("Bul", "Ctrl+F"), ("Kaydet", "Ctrl+S"),
                    ("Kimin Doğum Günü?", "F5")]:
    found = find(main, "push button", button)
    check(found and key in found.description, "%r tells no key: %r" % (
        button, found and found.description))
birthday = find(main, "text", "Doğum Günü")
check("GG.AA.YYYY" in birthday.description and not birthday.description.startswith("Boş"),
      "birthday box: " + birthday.description)
p.key("Home", "Down")
p.expect_focus("table cell", "Berk Demir", "Down in the list")
p.wait(lambda: birthday.description.startswith("Boş"), "an empty birthday described as empty")
# Focused, the empty box shows its template; a screen reader gets no text from it, not "..".
birthday.queryComponent().grabFocus()
p.expect_focus("text", "Doğum Günü", "the birthday box given the focus")
check(text_of(birthday) == "", "the empty birthday box reads %r" % text_of(birthday))
# Back as it was: F6 from the list returns to the name box below.
name_box = find(main, "text", "İsim [Adı Soyadı veya Ünvanı]")
name_box.queryComponent().grabFocus()
p.expect_focus("text", "İsim [Adı Soyadı veya Ünvanı]", "the name box given the focus")
p.key("F6")
p.expect_focus("table cell", "Berk Demir", "F6 from the birthday box")

# The list's cell editor.
p.key("F2")
p.expect_focus("text", "İsim", "F2 in the list")
p.key("Escape")


# Messages where a key did nothing to be seen, or its effect is not in view.
def says(keys, message):
    p.take_events()
    p.key(*keys)
    p.wait(lambda: p.shown("notification", message), "the message %r after %s" % (message, keys))


editing = "Kayıt düzenleniyor: önce Kaydet (Ctrl+S) ya da Vazgeç (Ctrl+G)."
says(["ctrl+n", "ctrl+n"], editing)
says(["ctrl+f"], editing)
says(["ctrl+g", "ctrl+s"], "Kaydedilecek bir değişiklik yok.")
says(["F5"], "Hatırlatılacak doğum günü yok.")
# Changes a screen reader would not see happen.
for keys, message in [
        (["ctrl+n"], "Yeni müşteri: Kaydet (Ctrl+S) ya da Vazgeç (Ctrl+G)."),
        (["ctrl+g"], "Vazgeçildi: değişiklikler geri alındı."),
        (["ctrl+shift+f", "a"], "1 müşteri bulundu."),
        (["BackSpace"], "Tüm müşteriler: 3."),
        (["c", "x"], "Bu adla başlayan müşteri yok."),
        (["ctrl+f", "F6", "x"], "Kayıt düzenleniyor: Kaydet (Ctrl+S) ya da Vazgeç (Ctrl+G)."),
        (["ctrl+g", "F6", "ctrl+Tab", "Right", "Right", "Right", "Tab", "Tab", "Tab", "5"],
         "Kalan kendiliğinden hesaplanır; buraya yazılmaz."),
]:
    says(keys, message)
p.key("ctrl+Tab", "Left", "Left", "Left", "F6")

# The picture viewer: a dialog whose picture has a name and the focus; Escape closes it.
p.key("Home", "ctrl+r", "Up", "Return")
viewer = p.wait(lambda: find(p.app, "dialog", "Resim"), "the picture viewer as a dialog")
p.expect_focus("image", "Müşterinin resmi", "opening the viewer")
p.key("Escape")
p.wait(lambda: not viewer.getState().contains(pyatspi.STATE_SHOWING), "Escape closing the viewer")
p.expect_focus("table cell", "Ayşe Yılmaz", "closing the viewer")

# The settings window: its heading, its picture and its box's caption.
p.key("F4")
settings = p.wait(lambda: find(p.app, "dialog", "Ayarlar"), "the settings window")
check(find(settings, "heading", "Doğum günü hatırlatma ayarları."), "no heading in Ayarlar")
check(find(settings, "image", "Not simgesi"), "the settings picture has no name")
days = find(settings, "label", "Gün:")
check(days and [t.name for t in related(days, pyatspi.RELATION_LABEL_FOR)] == ["Gün"],
      "'Gün:' labels nothing")
subprocess.run(["wmctrl", "-c", "Ayarlar"], check=True)
p.wait(lambda: not settings.getState().contains(pyatspi.STATE_SHOWING), "Ayarlar closing")
print("screen reader: names, roles, relations and messages as expected")
