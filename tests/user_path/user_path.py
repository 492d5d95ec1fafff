#!/usr/bin/env python3
"""User-path tests: Lorvex.exe and Varnel.exe driven from outside, as a user
drives them.

Each case runs on an X server of its own (Xvfb, with openbox as the window
manager), starts a copy of the program in a scratch folder beside a folder
of Russian documents, presses keys and clicks through the X server
(xdotool) and reads back what the windows show through window_probe.exe.
Every step leaves a screenshot in the case's folder.

    user_path.py CASE --build MINGW_BUILD_DIR --source SOURCE_DIR

Waiting is done by asking again until the windows show the expected state or
a generous limit passes; no step relies on a fixed delay being long enough.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import zipfile

PATIENCE = 60.0  # seconds a window may take to show an expected state


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Display:
    """An Xvfb of our own with openbox on it and a Russian keyboard group."""

    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.shots = 0
        # Starting an X server and its window manager is retried: it is
        # the machinery of the test, not the program under test.
        for attempt in range(3):
            try:
                self._start()
                return
            except Failure:
                self.close()
                if attempt == 2:
                    raise

    def _start(self):
        self.wm = None
        read_end, write_end = os.pipe()
        with open(os.path.join(self.out_dir, "xvfb.log"), "ab") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=log, stderr=log)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("XAUTHORITY", None)
        until(lambda: subprocess.run(["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL).returncode == 0, "Xvfb to answer", 20)
        with open(os.path.join(self.out_dir, "openbox.log"), "ab") as log:
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=log, stderr=log)
        until(lambda: b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
            capture_output=True).stdout, "openbox to start", 20)

    def close(self):
        for p in (self.wm, self.xvfb):
            if p is None:
                continue
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def keys(self, *names):
        for name in names:
            self.xdotool("key", "--clearmodifiers", name)

    def type_text(self, text):
        """Types Latin text key by key. (Cyrillic typing is not used: this
        Xvfb keeps its US keymap whatever setxkbmap asks, and xdotool's
        remapping of a spare key for each Cyrillic letter races with Wine's
        reading of the new keymap, so letters go missing.)"""
        self.xdotool("type", "--clearmodifiers", "--delay", "40", text)

    def wake_keyboard(self):
        """Under Wine the first key event a new window gets is used to
        take the keyboard's state and is lost: a Shift press goes first."""
        self.xdotool("key", "shift")

    def focused_window_name(self):
        """The name of the X window that has the keyboard (what openbox gave
        it to), or "" when none has."""
        r = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=self.env, capture_output=True)
        return r.stdout.decode("utf-8", "replace").strip() if r.returncode == 0 else ""

    def click(self, x, y, button=1):
        self.xdotool("mousemove", str(x), str(y), "click", str(button))

    def shot(self, step):
        self.shots += 1
        path = os.path.join(self.out_dir, "%02d-%s.png" % (self.shots, step))
        subprocess.run(["import", "-display", self.name, "-window", "root", path], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print("  screenshot", path, flush=True)
        return path


def until(probe, what, patience=PATIENCE):
    """Asks `probe` again until it gives a true value; fails after the limit."""
    deadline = time.monotonic() + patience
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() > deadline:
            raise Failure("waited in vain for " + what)
        time.sleep(0.2)


class Window:
    def __init__(self, fields):
        self.hwnd = fields[0]
        self.cls = fields[2]
        self.enabled = fields[3] == "1"
        self.foreground = fields[4] == "1"
        self.rect = tuple(int(v) for v in fields[5:9])
        self.title = fields[9] if len(fields) > 9 else ""

    def __repr__(self):
        return "%s %r (%s)" % (self.cls, self.title, self.hwnd)


class Control:
    def __init__(self, fields):
        self.hwnd = fields[0]
        self.parent = fields[1]
        self.cls = fields[2]
        self.id = int(fields[3])
        self.visible = fields[4] == "1"
        self.enabled = fields[5] == "1"
        self.focused = fields[6] == "1"
        self.rect = tuple(int(v) for v in fields[7:11])
        self.text = fields[11] if len(fields) > 11 else ""

    def centre(self):
        return ((self.rect[0] + self.rect[2]) // 2, (self.rect[1] + self.rect[3]) // 2)

    def __repr__(self):
        return "%s %r" % (self.cls, self.text)


class Wine:
    """The programs and the probe, under the project's Wine set-up."""

    def __init__(self, display, source, build):
        self.display = display
        self.wine_run = os.path.join(source, "scripts", "wine-run.sh")
        self.probe_exe = os.path.join(build, "tests", "user_path", "window_probe.exe")
        self.env = display.env
        # The first Wine start of a fresh clone makes the prefix (minutes).
        subprocess.run(["bash", self.wine_run, self.probe_exe, "windows"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)

    @property
    def prefix(self):
        return os.environ.get("LORVEX_WINEPREFIX", os.path.join(os.path.dirname(self.wine_run), "..", ".wine"))

    def unix_path(self, path):
        """A Windows path of the project's prefix as a path here."""
        drive, rest = path[:2].upper(), path[2:].replace("\\", "/")
        if drive == "Z:":
            return rest
        return os.path.normpath(os.path.join(self.prefix, "drive_" + drive[0].lower())) + rest

    def start(self, exe):
        return subprocess.Popen(["bash", self.wine_run, exe], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def probe(self, *args):
        try:
            r = subprocess.run(["bash", self.wine_run, self.probe_exe, *args], env=self.env,
                               capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            raise Failure("the window probe got no answer (%s)" % " ".join(args))
        return [line.split("\t") for line in r.stdout.decode("utf-8", "replace").splitlines() if line]

    def windows(self):
        return [Window(f) for f in self.probe("windows") if len(f) >= 9]

    def tree(self, hwnd):
        return [Control(f) for f in self.probe("tree", hwnd) if len(f) >= 11]

    def focus(self):
        lines = self.probe("focus")
        return Control([lines[0][0], "0", lines[0][1], "0", "1", "1", "1", "0", "0", "0", "0",
                        lines[0][2] if len(lines[0]) > 2 else ""]) if lines else None

    def rows(self, hwnd):
        return self.probe("rows", hwnd)

    def panels(self, hwnd):
        return [f[0] if f else "" for f in self.probe("panels", hwnd)]


# --- the documents a user searches ---------------------------------------------

def make_documents(folder):
    """A folder of Russian documents in several code pages and a ZIP archive."""
    os.makedirs(folder, exist_ok=True)
    files = {
        "Письмо другу.txt": ("Дорогой друг! У нас живёт рыжий кот Васька (Vaska).", "cp1251"),
        "Заметки DOS.txt": ("Кот Vaska спит на печи весь день.", "cp866"),
        "Список покупок.txt": ("Молоко для кота Vaska и хлеб.", "cp1251"),
        "Собака.txt": ("Про собаку Sharik, и ни слова о кошках.", "cp1251"),
    }
    # Text of today: UTF-8, with letters no single-byte code page holds.
    files["Қазақ тілі.txt"] = ("Қазақ тілі — Qazaqşa. Русский язык — Orysşa.", "utf-8")
    for name, (content, codepage) in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content.encode(codepage))
    with zipfile.ZipFile(os.path.join(folder, "Архив.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        # Long enough to be compressed: the words must not lie in the ZIP as they are.
        z.writestr("внутри.txt", ("В архиве тоже есть кот Vaska. " * 40).encode("cp1251"))


def win_path(path):
    return "Z:" + path.replace("/", "\\")


def program_copy(build, folder, program):
    """A copy of the program in `folder`, so its settings file is its own."""
    os.makedirs(folder, exist_ok=True)
    exe = os.path.join(folder, program + ".exe")
    shutil.copy2(os.path.join(build, program.lower(), program + ".exe"), exe)
    return exe


def write_ini(path, sections):
    lines = []
    for section, values in sections:
        lines.append("[%s]" % section)
        lines += ["%s=%s" % kv for kv in values]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1251"))


# --- Lorvex --------------------------------------------------------------------

class Lorvex:
    def __init__(self, case, settings=None):
        """`settings`: the sections of Lorvex.ini besides the folder list;
        by default every search option the cases rely on is spelled out."""
        self.case = case
        self.wine = case.wine
        self.docs = os.path.join(case.work, "Документы")
        make_documents(self.docs)
        self.exe = program_copy(case.build, os.path.join(case.work, "program"), "Lorvex")
        if settings is None:
            settings = [
                ("SET", [("LastText", ""), ("ext", "*.*"), ("SubDir", "1"), ("MaxSize", "0")]),
                ("Charset", [("WIN", "1"), ("OEM", "1"), ("KOI", "1"), ("ISO", "1"), ("UNICODE", "0"),
                             ("RTF", "0")]),
                ("ARHIV", [("Mask", "")]),
            ]
        write_ini(os.path.join(case.work, "program", "Lorvex.ini"),
                  settings + [("DirList", [("1", "1 " + win_path(self.docs))])])
        self.process = None
        self.main = None

    def start(self):
        self.process = self.wine.start(self.exe)
        # The main window's caption names the ticked folder.
        def main_window():
            for w in self.wine.windows():
                if w.cls == "#32770":
                    self.case.shot("box-at-start")
                    texts = [c.text for c in self.wine.tree(w.hwnd) if c.text]
                    raise Failure("a message box at start: %s" % " | ".join(texts))
                if w.cls == "LvForm" and "Документы" in w.title:
                    return w
            return None
        self.main = until(main_window, "Lorvex's main window")
        self.refresh()
        return self.main

    def refresh(self):
        self.controls = self.wine.tree(self.main.hwnd)

    def control(self, cls, predicate=lambda c: True):
        for c in self.controls:
            if c.cls.lower() == cls.lower() and predicate(c):
                return c
        raise Failure("no %s in the window" % cls)

    def query_edit(self):
        combo = self.control("ComboBox")
        return self.control("Edit", lambda c: c.parent == combo.hwnd)

    def query_text(self):
        return self.wine.tree(self.query_edit().hwnd)[0].text

    def list_view(self):
        return self.control("SysListView32")

    def rows(self):
        return self.wine.rows(self.list_view().hwnd)

    def status(self):
        return self.wine.panels(self.control("msctls_statusbar32").hwnd)

    def viewer_path(self):
        """The path label above the viewer."""
        label = self.control("Static", lambda c: c.visible)
        return self.wine.tree(label.hwnd)[0].text

    def focused_is_query(self):
        focus = self.wine.focus()
        return focus is not None and focus.hwnd == self.query_edit().hwnd

    def search_and_wait(self):
        """Enter in the query box, then the end of the run in the status bar
        (a marker put into the status panel first tells it from the end of
        an earlier run)."""
        bar = self.control("msctls_statusbar32").hwnd
        self.wine.probe("mark", bar, "8", "-")
        until(lambda: self.status()[8:9] == ["-"], "the status marker")
        self.case.display.keys("Return")
        return until(lambda: any(p.startswith("Поиск завершен") for p in self.status()), "the search to end")

    def popups(self):
        return [w for w in self.wine.windows() if w.cls == "#32768"]

    def menu_bar_point(self, x_offset):
        """A point on the menu bar, `x_offset` pixels into the client width."""
        client = self.control("LvPanel")  # the toolbar strip, the first panel below the menu bar
        return (self.main.rect[0] + x_offset, client.rect[1] - 8)

    def close(self):
        if self.process is None:
            return
        if self.main is not None:
            self.wine.probe("close", self.main.hwnd)
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def case_lorvex_start(case):
    """Starts with no box; the query box has the keyboard."""
    app = case.app = Lorvex(case)
    main = app.start()
    case.shot("started")
    check(main.enabled, "the main window is disabled at start")
    others = [w for w in case.wine.windows() if w.cls == "#32770"]
    check(not others, "boxes at start: %r" % others)
    until(lambda: case.wine.windows() and any(w.foreground and w.hwnd == main.hwnd for w in case.wine.windows()),
          "the main window to be the active one")
    until(app.focused_is_query, "the query box to have the focus at start")


def tick_archive_search(case, app):
    """"Параметры" → "Проверять файлы в архивах" by the keyboard: F10, two to
    the right, open, up to the last item, Enter."""
    case.display.keys("F10", "Right", "Right", "Down")
    until(app.popups, "the Параметры menu to open")
    case.display.keys("Up")
    case.shot("params-menu")
    case.display.keys("Return")
    until(lambda: not app.popups(), "the menu to close")


def case_lorvex_first_start(case):
    """A settings file that names only the folder (every other key as on a
    first start): the first search finds the texts in every single-byte code
    page, RTF, in subfolders and of any size; ticking archive search then
    finds the ZIP's member too."""
    # The last query is kept from an earlier run: a Cyrillic word, so that
    # each code page's bytes differ (this X server types no Cyrillic).
    app = case.app = Lorvex(case, settings=[("SET", [("LastText", "кот")])])
    docs = app.docs
    extra = {
        "КОИ.txt": ("Кот Vaska из Юникса.", "koi8_r"),
        "ISO.txt": ("Кот Vaska по ISO.", "iso8859_5"),
        os.path.join("Старое", "Давно.txt"): ("Давно был кот Vaska.", "cp1251"),
    }
    for name, (content, codepage) in extra.items():
        os.makedirs(os.path.dirname(os.path.join(docs, name)), exist_ok=True)
        with open(os.path.join(docs, name), "wb") as f:
            f.write(content.encode(codepage))
    with open(os.path.join(docs, "Отчёт.rtf"), "wb") as f:
        f.write(b"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\'ca\\'ee\\'f2 Vaska\\par}")
    with open(os.path.join(docs, "Журнал.log"), "wb") as f:
        f.write(b"." * (2 << 20) + " кот Vaska".encode("cp1251"))  # 2 MB, the word at its end
    app.start()
    until(app.focused_is_query, "the query box to have the focus")
    until(lambda: app.query_text() == "кот", "the last query in the box (%r)" % app.query_text())
    case.display.wake_keyboard()
    app.search_and_wait()
    case.shot("found-at-first-start")
    names = sorted(r[0] for r in app.rows())
    want = sorted(["Заметки DOS.txt", "Письмо другу.txt", "Список покупок.txt", "КОИ.txt", "ISO.txt",
                   "Давно.txt", "Отчёт.rtf", "Журнал.log"])
    check(names == want, "rows of the first search: %r, wanted %r" % (names, want))
    tick_archive_search(case, app)
    app.search_and_wait()
    case.shot("found-in-archives")
    names = [r[0] for r in app.rows()]
    check(any(n.startswith("Архив.zip <") for n in names),
          "archive search ticked on a first start finds the ZIP's member: %r" % names)


def case_lorvex_search_by_typing(case):
    """A typed query and Enter find the documents; afterwards the keyboard is
    still in the query box."""
    app = case.app = Lorvex(case)
    app.start()
    until(app.focused_is_query, "the query box to have the focus")
    case.display.wake_keyboard()
    case.display.type_text("vaska")
    until(lambda: app.query_text() == "vaska", "the typed query in the box (it shows %r)" % app.query_text())
    case.shot("typed")
    app.search_and_wait()
    case.shot("found")
    names = sorted(r[0] for r in app.rows())
    check(names == ["Заметки DOS.txt", "Письмо другу.txt", "Список покупок.txt"],
          "rows after the search: %r" % names)
    # Typing on goes into the query box.
    until(app.focused_is_query, "the focus back in the query box after the search")
    case.display.type_text(" -sharik")
    until(lambda: app.query_text() == "vaska -sharik", "the query to read 'vaska -sharik' (%r)" % app.query_text())
    case.shot("typed-on")


def case_lorvex_utf8_by_typing(case):
    """A typed query finds a UTF-8 file with Kazakh and Russian words ("?"
    standing for the two-byte "ş"); its row says "UTF-8" and the viewer shows
    its letters exactly."""
    app = case.app = Lorvex(case)
    app.start()
    until(app.focused_is_query, "the query box to have the focus")
    case.display.wake_keyboard()
    case.display.type_text("qazaq?a")
    until(lambda: app.query_text() == "qazaq?a", "the typed query in the box (it shows %r)" % app.query_text())
    app.search_and_wait()
    case.shot("found")
    rows = app.rows()
    check([(r[0], r[4]) for r in rows] == [("Қазақ тілі.txt", "UTF-8")],
          "one row, noted UTF-8: %r" % rows)
    until(lambda: app.viewer_path().endswith("Қазақ тілі.txt"), "the row to be shown in the viewer")
    app.refresh()
    shown = [c.text for c in app.controls if "Qaza" in c.text and c.cls != "Edit"]
    check(shown and "Қазақ тілі — Qazaqşa. Русский язык — Orysşa." in shown[0],
          "the viewer to show the UTF-8 letters exactly: %r" % shown)
    case.shot("shown")


def case_lorvex_options_dialog(case):
    """"Вид" → "Дополнительные настройки" opens the options dialog active;
    an empty archive mask with "по маске" shows a hint; its archive setting
    (all files instead of by mask) changes the next search; after OK the keys
    go to the query box again, with no click into it."""
    app = case.app = Lorvex(case)
    app.start()
    display = case.display
    until(app.focused_is_query, "the query box to have the focus")
    display.wake_keyboard()
    display.type_text("vaska")
    tick_archive_search(case, app)
    app.search_and_wait()
    case.shot("by-mask")
    names = [r[0] for r in app.rows()]
    check(not any(n.startswith("Архив.zip <") for n in names),
          "by mask with an empty mask nothing is unpacked: %r" % names)

    # "Вид" by the mouse: a click on "Файл", then one to the right; the last
    # item is "Дополнительные настройки".
    x, y = app.menu_bar_point(18)
    display.click(x, y)
    until(app.popups, "the Файл menu to open after the click")
    display.keys("Right")
    case.shot("view-menu")
    display.keys("Up", "Return")
    dialog = until(lambda: next((w for w in case.wine.windows()
                                 if w.title == "Дополнительные настройки"), None),
                   "the options dialog to open")
    until(lambda: any(w.foreground and w.hwnd == dialog.hwnd for w in case.wine.windows()),
          "the options dialog to be the active window")
    until(lambda: display.focused_window_name() == dialog.title,
          "the keyboard (X focus) on the options dialog (it is on %r)" % display.focused_window_name())
    focus = case.wine.focus()
    check(focus is not None and any(c.hwnd == focus.hwnd for c in case.wine.tree(dialog.hwnd)),
          "a control of the options dialog has the focus (%r)" % focus)
    case.shot("options-dialog")
    controls = case.wine.tree(dialog.hwnd)
    tabs = next(c for c in controls if c.cls == "SysTabControl32")
    tab_rects = case.wine.probe("tabs", tabs.hwnd)
    archive_tab = next((t for t in tab_rects if "рхив" in t[4]), None)
    check(archive_tab is not None, "no archive page among %r" % [t[4] for t in tab_rects])
    display.click((int(archive_tab[0]) + int(archive_tab[2])) // 2, (int(archive_tab[1]) + int(archive_tab[3])) // 2)

    def shown(prefix, cls="Button"):
        for c in case.wine.tree(dialog.hwnd):
            if c.cls == cls and c.visible and c.text.startswith(prefix):
                return c
        return None
    radio = until(lambda: shown("Проверять все"), "the 'all files' choice to show")
    hint = until(lambda: shown("Маска пуста", "Static"), "the hint under the empty mask")
    case.shot("archive-page-with-hint")
    check(hint.rect[3] <= tabs.rect[3], "the hint lies inside the page (%r, page %r)" % (hint.rect, tabs.rect))
    display.click(*radio.centre())
    until(lambda: shown("Маска пуста", "Static") is None, "the hint to go with 'all files'")
    case.shot("all-files")
    ok = shown("OK")
    check(ok is not None, "no OK button")
    display.click(*ok.centre())
    until(lambda: not any(w.hwnd == dialog.hwnd for w in case.wine.windows()), "the dialog to close")
    until(lambda: display.focused_window_name() == app.main.title,
          "the keyboard (X focus) back on the main window after OK (it is on %r)" % display.focused_window_name())
    until(app.focused_is_query, "the focus back in the query box after the dialog")
    # The keys go on into the query box: no click needed.
    display.keys("End", "BackSpace")
    until(lambda: app.query_text() == "vask",
          "a key after the dialog to reach the query box (it reads %r)" % app.query_text())
    display.type_text("a")
    until(lambda: app.query_text() == "vaska", "typing after the dialog (%r)" % app.query_text())
    app.search_and_wait()
    case.shot("all-files-found")
    names = [r[0] for r in app.rows()]
    check(any(n.startswith("Архив.zip <") for n in names),
          "after choosing every file as an archive candidate the ZIP's member is found: %r" % names)


def case_lorvex_folder_dialog(case):
    """Ctrl+D opens the folder dialog active; Enter is OK; typing afterwards
    lands in the query box."""
    app = case.app = Lorvex(case)
    app.start()
    until(app.focused_is_query, "the query box to have the focus")
    case.display.wake_keyboard()
    case.display.keys("ctrl+d")
    dialog = until(lambda: next((w for w in case.wine.windows()
                                 if w.cls == "LvForm" and w.hwnd != app.main.hwnd), None),
                   "the folder dialog to open")
    case.shot("folder-dialog")
    until(lambda: any(w.foreground and w.hwnd == dialog.hwnd for w in case.wine.windows()),
          "the folder dialog to be the active window")
    dialog_has_focus = lambda: any(c.hwnd == (case.wine.focus() or Control(["0"] * 11)).hwnd
                                   for c in case.wine.tree(dialog.hwnd))
    until(dialog_has_focus, "a control of the folder dialog to have the focus")
    case.display.keys("Return")
    until(lambda: not any(w.hwnd == dialog.hwnd for w in case.wine.windows()), "the folder dialog to close")
    until(lambda: case.display.focused_window_name() == app.main.title,
          "the keyboard (X focus) back on the main window after OK (%r)" % case.display.focused_window_name())
    until(app.focused_is_query, "the focus back in the query box after OK")
    case.display.type_text("vaska")
    until(lambda: app.query_text() == "vaska", "the typed query in the box (%r)" % app.query_text())
    case.shot("typed-after-dialog")
    # Cancel gives the keyboard back the same way.
    case.display.keys("ctrl+d")
    dialog = until(lambda: next((w for w in case.wine.windows()
                                 if w.cls == "LvForm" and w.hwnd != app.main.hwnd), None),
                   "the folder dialog to open again")
    until(dialog_has_focus, "a control of the folder dialog to have the focus again")
    case.display.keys("Escape")
    until(lambda: not any(w.hwnd == dialog.hwnd for w in case.wine.windows()), "the folder dialog to cancel")
    until(lambda: case.display.focused_window_name() == app.main.title,
          "the keyboard (X focus) back on the main window after Cancel (%r)" % case.display.focused_window_name())
    case.display.type_text(" -sharik")
    until(lambda: app.query_text() == "vaska -sharik", "typing after Cancel (%r)" % app.query_text())


def case_lorvex_next_previous_file(case):
    """Alt+N and Alt+B show the next and the previous file in the viewer and
    leave the menu bar alone."""
    app = case.app = Lorvex(case)
    app.start()
    until(app.focused_is_query, "the query box to have the focus")
    case.display.wake_keyboard()
    case.display.type_text("vaska")
    app.search_and_wait()
    rows = app.rows()
    check(len(rows) >= 3, "three rows to walk through: %r" % rows)
    paths = [os.path.join(r[3], r[0]) if r[3] else r[0] for r in rows]
    first = app.viewer_path()
    check(first.endswith(rows[0][0]), "the first row is shown after the search (%r)" % first)
    case.shot("first-shown")
    for step, (key, want) in enumerate([("alt+n", 1), ("alt+n", 2), ("alt+b", 1), ("alt+b", 0)]):
        case.display.keys(key)
        until(lambda: app.viewer_path().endswith(rows[want][0]),
              "%s to show row %d (%r); the viewer shows %r" % (key, want, rows[want][0], app.viewer_path()))
        # Not left in menu mode: Down would open "Файл".
        case.display.keys("Down")
        check(not app.popups(), "%s left the menu bar in menu mode: Down opened a menu" % key)
        case.shot("after-%d-%s" % (step, key.replace("+", "-")))
    del paths


def case_lorvex_delete_file(case):
    """The last row shown, "Удалить файл" from the row menu: the file goes,
    the viewer moves to the row now last and the counters follow."""
    app = case.app = Lorvex(case)
    app.start()
    until(app.focused_is_query, "the query box to have the focus")
    case.display.wake_keyboard()
    case.display.type_text("vaska")
    app.search_and_wait()
    rows = app.rows()
    check(len(rows) == 3, "three rows: %r" % rows)
    until(lambda: app.viewer_path().endswith(rows[0][0]), "the first row shown after the search")
    # A click on the first row puts the keyboard into the list; End and
    # Enter show the last row.
    lv = app.list_view()
    case.display.click(lv.rect[0] + 30, lv.rect[1] + 28)
    case.display.keys("End", "Return")
    until(lambda: app.viewer_path().endswith(rows[2][0]), "the last row shown (%r)" % app.viewer_path())
    deleted = os.path.join(app.docs, rows[2][0])
    check(os.path.exists(deleted), "the file to delete is there")
    case.shot("last-row-shown")
    counters = lambda: [p.strip() for p in app.status()[:2]]
    check(counters() == ["3", "3"], "found and shown-row panels before: %r" % counters())
    # The row menu from the keyboard; "Удалить файл" is fourth from the end.
    case.display.keys("shift+F10")
    until(app.popups, "the row menu to open")
    case.display.keys("Up", "Up", "Up", "Up")
    case.shot("row-menu")
    case.display.keys("Return")
    box = until(lambda: next((w for w in case.wine.windows() if w.cls == "#32770"), None),
                "the shell's question before deleting")
    case.shot("delete-question")
    case.display.keys("Return")
    until(lambda: not any(w.hwnd == box.hwnd for w in case.wine.windows()), "the question to close")
    until(lambda: len(app.rows()) == 2, "the row to go (%r)" % app.rows())
    check(not os.path.exists(deleted), "the file is deleted")
    until(lambda: app.viewer_path().endswith(rows[1][0]),
          "the viewer to show the row now last, %r (it shows %r)" % (rows[1][0], app.viewer_path()))
    until(lambda: counters() == ["2", "2"], "found and shown-row panels '2 | 2' (%r)" % counters())
    case.shot("after-delete")


def case_lorvex_help(case):
    """"?" → "Справка" with no page beside the program says so in Russian;
    with one, no message (the shell opens it)."""
    app = case.app = Lorvex(case)
    app.start()
    case.display.wake_keyboard()
    # From "Файл" one to the left is the window's system menu, two is "?".
    case.display.keys("F10", "Left", "Left", "Down")
    until(app.popups, "the ? menu to open")
    case.shot("help-menu")
    case.display.keys("Return")
    box = until(lambda: next((w for w in case.wine.windows() if w.cls == "#32770"), None), "the help message")
    case.shot("help-missing")
    texts = " ".join(c.text for c in case.wine.tree(box.hwnd))
    check("Файл справки не найден" in texts and "Lorvex.html" in texts, "the message reads %r" % texts)
    case.display.keys("Return")
    until(lambda: not any(w.cls == "#32770" for w in case.wine.windows()), "the message to close")


def wine_process_reads(exe_name):
    """Bytes the Wine process of `exe_name` has read so far (rchar of
    /proc/PID/io, reads of every kind), or None when it is not found."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = f.read().split(b"\0")
            if not argv or not argv[0].decode("utf-8", "replace").endswith(exe_name):
                continue
            with open("/proc/%s/io" % pid) as f:
                return next(int(line.split()[1]) for line in f if line.startswith("rchar:"))
        except (OSError, StopIteration, ValueError):
            continue
    return None


def case_lorvex_pause_and_stop(case):
    """During a search through a long file, a click on Pause holds the run
    (nothing more is read, Stop greys) while the window answers; a second
    click resumes it; a click on Stop ends it at once, as stopped."""
    app = case.app = Lorvex(case)
    # Far longer than a search gets through in the test: only Stop ends it.
    with open(os.path.join(app.docs, "Большой.bin"), "wb") as f:
        f.truncate(256 << 30)
    app.start()
    until(app.focused_is_query, "the query box to have the focus")
    case.display.wake_keyboard()
    case.display.type_text("vaska")
    until(lambda: app.query_text() == "vaska", "the typed query in the box")
    case.display.keys("Return")

    # The tool bar: seven drawn buttons in one panel, left to right Find,
    # ..., Pause, Stop.
    def tool_buttons():
        app.refresh()
        panels = {}
        for c in app.controls:
            if c.cls == "Button" and not c.text and c.visible:
                panels.setdefault(c.parent, []).append(c)
        bar = next((b for b in panels.values() if len(b) == 7), None)
        check(bar is not None, "no tool bar of seven buttons")
        return sorted(bar, key=lambda c: c.rect[0])

    def enabled(button):
        return next(c for c in tool_buttons() if c.hwnd == button.hwnd).enabled
    pause, stop = tool_buttons()[5:7]
    until(lambda: enabled(pause) and enabled(stop), "Pause and Stop usable: the search has started")
    exe = os.path.basename(app.exe)
    reads = lambda: wine_process_reads(exe)
    check(reads() is not None, "no Wine process for %s" % exe)
    before = reads()
    time.sleep(1.0)
    check(reads() - before > 50 << 20, "the search reads the long file (%d bytes in a second)" % (reads() - before))
    case.shot("searching")

    case.display.click(*pause.centre())
    until(lambda: not enabled(stop), "Stop to grey while paused")
    case.shot("paused")
    held = reads()
    time.sleep(2.0)
    read_while_paused = reads() - held
    check(read_while_paused < 1 << 20, "the paused run read on: %d bytes in two seconds" % read_while_paused)
    check(enabled(pause), "the paused run is still a run: Pause (to resume) is usable")

    case.display.click(*pause.centre())
    until(lambda: enabled(stop), "Stop back after the second click on Pause")
    resumed = reads()
    time.sleep(1.0)
    check(reads() - resumed > 50 << 20, "the resumed run reads on (%d bytes in a second)" % (reads() - resumed))

    case.display.click(*stop.centre())
    until(lambda: (app.status()[8:9] or [""])[0].startswith("Поиск остановлен."),
          "the run to end as stopped (status %r)" % app.status(), 10)
    case.shot("stopped")
    check(not enabled(stop) and not enabled(pause), "Stop and Pause grey after the run")
    ended = reads()
    time.sleep(1.0)
    check(reads() - ended < 1 << 20, "the stopped run read on: %d bytes" % (reads() - ended))


# --- Varnel --------------------------------------------------------------------

def case_varnel_extract_by_keys(case):
    """Varnel finds a file inside an archive and extracts it, by keys alone."""
    docs = os.path.join(case.work, "Документы")
    make_documents(docs)
    target = os.path.join(case.work, "Извлечено")
    os.makedirs(target, exist_ok=True)
    exe = program_copy(case.build, os.path.join(case.work, "program"), "Varnel")
    write_ini(os.path.join(case.work, "program", "Varnel.ini"), [
        ("SET", [("ScanDir", win_path(docs)), ("ExtractDir", win_path(target) + "\\"), ("FileName", "*.*")]),
    ])
    wine = case.wine
    process = wine.start(exe)
    case.app = None

    def main_window():
        for w in wine.windows():
            if w.cls == "#32770":
                case.shot("box-at-start")
                raise Failure("a message box at start: %s" % " | ".join(c.text for c in wine.tree(w.hwnd)))
            if w.cls == "LvForm" and w.title == "Поиск файлов в архивах":
                return w
        return None
    try:
        main = until(main_window, "Varnel's main window")
        case.shot("started")
        controls = wine.tree(main.hwnd)
        edits = [c for c in controls if c.cls == "Edit"]
        mask = min(edits, key=lambda c: c.rect[2] - c.rect[0])  # the name mask is the short box
        # To the mask box with Tab, replace the mask, Enter searches.
        until(lambda: (wine.focus() or Control(["0"] * 11)).hwnd != "0", "a control with the focus")
        for _ in range(8):
            focus = wine.focus()
            if focus and focus.hwnd == mask.hwnd:
                break
            case.display.keys("Tab")
        check(wine.focus() and wine.focus().hwnd == mask.hwnd, "Tab never reached the name mask box")
        case.display.keys("End", "shift+Home")
        case.display.type_text("*.txt")
        case.shot("mask-typed")
        case.display.keys("Return")
        lv = next(c for c in controls if c.cls == "SysListView32")
        bar = next(c for c in controls if c.cls == "msctls_statusbar32")
        until(lambda: (wine.panels(bar.hwnd) + ["", "", ""])[2] == "Поиск завершен", "Varnel's search to end")
        rows = wine.rows(lv.hwnd)
        case.shot("found")
        check([r[0] for r in rows] == ["внутри.txt"], "Varnel's rows: %r" % rows)
        # Into the list, select the row, and extract with the keyboard.
        for _ in range(8):
            focus = wine.focus()
            if focus and focus.hwnd == lv.hwnd:
                break
            case.display.keys("Tab")
        check(wine.focus() and wine.focus().hwnd == lv.hwnd, "Tab never reached the list")
        case.display.keys("Home")  # the first row, selected
        button = next(c for c in controls if c.cls == "Button" and c.text.startswith("Извлечь"))
        until(lambda: next(c for c in wine.tree(main.hwnd) if c.hwnd == button.hwnd).enabled,
              "the extract button to be enabled by the selection")
        case.display.keys("shift+F10")
        until(lambda: [w for w in wine.windows() if w.cls == "#32768"], "the list's menu to open")
        case.shot("row-menu")
        case.display.keys("Down", "Return")  # "Извлечь файлы..." is the first item
        browser = until(lambda: next((w for w in wine.windows() if w.cls == "#32770"), None),
                        "the folder browser")
        case.shot("folder-browser")
        case.display.keys("Return")  # OK on the folder the browser starts on
        def done_box():
            for w in wine.windows():
                if w.cls == "#32770" and w.hwnd != browser.hwnd:
                    return w
            return None
        box = until(done_box, "the end message")
        texts = " ".join(c.text for c in wine.tree(box.hwnd))
        case.shot("extracted")
        check("Извлечено файлов: 1" in texts, "the end message reads %r" % texts)
        case.display.keys("Return")
        until(lambda: not any(w.cls == "#32770" for w in wine.windows()), "the end message to close")
        # Where it went: the folder the browser gave, kept in Varnel.ini when
        # the window closes. (Under Wine the browser opens on the desktop
        # rather than on the last extraction folder, so that is where OK
        # puts it.)
        wine.probe("close", main.hwnd)
        process.wait(60)
        with open(os.path.join(case.work, "program", "Varnel.ini"), "rb") as f:
            ini = f.read().decode("cp1251")
        folder = next(line.split("=", 1)[1].strip() for line in ini.splitlines()
                      if line.startswith("ExtractDir="))
        extracted = wine.unix_path(folder + "внутри.txt")
        check(os.path.isfile(extracted), "no extracted file at %s" % extracted)
        with open(extracted, "rb") as f:
            check("кот" in f.read().decode("cp1251"), "the extracted file's text")
        if extracted.startswith(wine.prefix):
            os.remove(extracted)
    except Failure:
        case.shot("failed-in-varnel")
        raise
    finally:
        for w in wine.windows():
            if w.cls == "LvForm":
                wine.probe("close", w.hwnd)
        try:
            process.wait(30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


class Case:
    def __init__(self, name, build, source):
        self.name = name
        self.build = build
        self.out = os.path.join(build, "tests", "user_path", "shots", name)
        self.work = os.path.join(build, "tests", "user_path", "work", name)
        for folder in (self.out, self.work):
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
        self.display = Display(self.out)
        self.wine = Wine(self.display, source, build)
        self.app = None

    def shot(self, step):
        return self.display.shot(step)

    def run(self):
        try:
            CASES[self.name](self)
            self.shot("end")
        except Failure:
            self.shot("failed")
            raise
        finally:
            if self.app is not None:
                self.app.close()
            self.display.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    print("user path:", args.case, flush=True)
    try:
        Case(args.case, os.path.abspath(args.build), os.path.abspath(args.source)).run()
    except Failure as e:
        print("FAILED:", e, flush=True)
        return 1
    print("passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
