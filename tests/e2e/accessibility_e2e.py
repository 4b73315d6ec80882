#!/usr/bin/python3
"""The launcher as assistive technology sees it, and a player who uses keys alone.

Run by accessibility_e2e.sh on a private D-Bus session with the launcher started: walks the
launcher's accessible tree through AT-SPI and finds every control by role and name (the window's
picture buttons, the privilege icons, the server lines, the toast, the login dialog, the
on-screen keyboard's keys), checks that the password field says what it is and never gives its
text away, and walks a player through with keys only: Tab to 登录, sign in, Tab to the first
server's reminder and set it. No pointer is used. The trees seen and a screenshot of each
keyboard step are kept in --out.
"""

import argparse
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

PASSWORD = "demo123"
# The page's own tree belongs to the browser; the walk stops at its document.
PAGE_ROLES = {"document web", "document frame"}

step_name = "starting"
out = "."
pid = 0


def step(name):
    global step_name
    step_name = name
    print("step:", name, flush=True)


def shot(name):
    time.sleep(0.5)  # the last change drawn
    subprocess.run(["import", "-window", "root", os.path.join(out, name + ".png")],
                   stderr=subprocess.DEVNULL, check=False, timeout=30)


def fail(message):
    print(f"FAIL at step '{step_name}': {message}", file=sys.stderr, flush=True)
    app = launcher()
    if app is not None:
        dump(app, "failed-tree")
    shot("failed")
    sys.exit(1)


def wait_for(seconds, probe):
    until = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # objects go away while windows change
            value = None
        if value:
            return value
        if time.monotonic() >= until:
            return None
        time.sleep(0.2)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True, timeout=30)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True, timeout=30)


def launcher():
    try:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Orvix" and app.get_process_id() == pid:
                # Nothing kept between questions: this script runs no loop that would hear the
                # launcher's change events, so anything kept would go stale.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
    except Exception:
        pass
    return None


class Node:
    def __init__(self, accessible, depth):
        self.accessible = accessible
        self.depth = depth
        self.role = accessible.getRoleName()
        self.name = accessible.name or ""
        self.description = accessible.description or ""
        states = accessible.getState()
        self.showing = states.contains(pyatspi.STATE_SHOWING)
        self.focused = states.contains(pyatspi.STATE_FOCUSED)

    def line(self):
        text = "  " * self.depth + f"{self.role} “{self.name}”"
        if self.description:
            text += f" ({self.description})"
        return text


def walk(accessible, depth=0, showing_only=True):
    """Every node under accessible, depth first; hidden subtrees and the page's are left out."""
    try:
        node = Node(accessible, depth)
    except Exception:
        return
    if showing_only and depth > 0 and not node.showing:
        return
    yield node
    if node.role in PAGE_ROLES:
        return
    try:
        children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except Exception:
        return
    for child in children:
        if child is not None:
            yield from walk(child, depth + 1, showing_only)


def windows(app):
    return [node for node in walk(app) if node.depth == 1]


def window_named(name):
    app = launcher()
    return next((w for w in windows(app) if w.name == name), None) if app else None


def window_holding(role, name):
    """The launcher's window that shows a control of this role and name."""
    app = launcher()
    if app is None:
        return None
    for window in windows(app):
        if any(n.role == role and n.name == name for n in walk(window.accessible, 1)):
            return window
    return None


def has(window, role, name):
    return any(n.role == role and n.name == name for n in walk(window.accessible, 1))


def focused():
    """The deepest control holding the keyboard focus; the page's document when none does (the
    browser keeps its document focused whether or not the page has the window's focus)."""
    app = launcher()
    found = page = None
    for node in walk(app) if app else []:
        if node.focused and node.depth > 1:
            if node.role in PAGE_ROLES:
                page = node
            else:
                found = node
    return found or page


def focus_name():
    node = focused()
    return node.name if node else None


def dump(window_or_app, name):
    accessible = getattr(window_or_app, "accessible", window_or_app)
    lines = [node.line() for node in walk(accessible)]
    with open(os.path.join(out, name + ".txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return lines


def expect(window, controls, what):
    missing = [f"{role} “{name}”" for role, name in controls if not has(window, role, name)]
    if missing:
        fail(f"{what} lacks: {', '.join(missing)}")


def tab_to(name, limit, backwards=False):
    """Tabs until the control named `name` holds the focus; the number of presses."""
    for presses in range(1, limit + 1):
        before = focus_name()
        key("shift+Tab" if backwards else "Tab")
        wait_for(3, lambda: focus_name() != before)
        now = focus_name()
        print(f"  {'Shift+Tab' if backwards else 'Tab'}: “{now}”", flush=True)
        if now == name:
            return presses
    fail(f"{limit} presses of Tab did not reach “{name}” (focus on “{focus_name()}”)")


def logged(pattern):
    with open(args.log, encoding="utf-8") as f:
        return any(all(part in line for part in pattern) for line in f)


def no_text_anywhere(app, secret):
    for node in walk(app, showing_only=False):
        if secret in node.name or secret in node.description:
            return f"{node.role} “{node.name}”"
        try:
            text = node.accessible.queryText()
            if secret in text.getText(0, text.characterCount):
                return f"the text of {node.role} “{node.name}”"
        except Exception:
            pass
    return None


def main():
    step("the launcher on the accessibility bus")
    app = wait_for(90, launcher)
    if app is None:
        fail("no application “Orvix” on the accessibility bus")
    main_window = wait_for(60, lambda: window_named("Orvix助手"))
    if main_window is None:
        fail("no main window “Orvix助手”")
    if wait_for(90, lambda: logged(['"action":"user.gameServers"'])) is None:
        fail("the main page was not loaded")

    step("the signed-out window names its controls")
    servers = [("push button", "提醒 双线1服"), ("push button", "提醒 双线2服"),
               ("push button", "进入游戏 怀旧3服")]
    signed_out = [("push button", n) for n in
                  ("最小化", "关闭", "登录", "快速注册，领取专属特权", "充值", "兑换", "论坛", "头像",
                   "会员特权", "每日礼包", "充值返利")] + servers + [("label", "助手特权：")]
    wait_for(60, lambda: all(has(window_named("Orvix助手"), r, n) for r, n in signed_out))
    main_window = window_named("Orvix助手")
    expect(main_window, signed_out, "the signed-out window")
    dump(main_window, "tree-signed-out")

    step("the toast tells its title and body")
    toast = wait_for(90, lambda: next(
        (w for w in windows(launcher()) if w.role == "notification"), None))
    if toast is None:
        fail("no notification among the launcher's windows")
    if toast.name != "读屏公告" or toast.description != "键盘和读屏软件都能使用启动器。":
        fail(f"the toast says “{toast.name}” ({toast.description})")
    dump(toast, "tree-toast")

    step("Tab to 登录, without a pointer")
    window_id = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                                "--name", "^Orvix助手$"], capture_output=True, text=True,
                               timeout=30).stdout.split()
    if not window_id:
        fail("the main window is not on the display")
    # What a desktop does for a new window: it gets the keyboard.
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id[0]], check=False, timeout=30)
    presses = tab_to("登录", 30)
    print(f"  登录 after {presses} presses of Tab", flush=True)
    shot("01-focus-on-sign-in")

    step("Space opens the login dialog")
    key("space")
    dialog = wait_for(30, lambda: window_holding("combo box", "账号"))
    if dialog is None:
        fail("the login dialog did not open")
    if dialog.name != "登录":
        fail(f"the login dialog is called “{dialog.name}”")
    login = [("combo box", "账号"), ("text", "账号"), ("password text", "密码"), ("push button", "登录"),
             ("push button", "注册账号"), ("push button", "找回密码"), ("check box", "记住密码"),
             ("check box", "自动登录"), ("push button", "软键盘"), ("push button", "关闭")]
    expect(dialog, login, "the login dialog")

    step("type the name, Tab, type the password")
    if wait_for(10, lambda: focus_name() == "账号") is None:
        fail(f"the dialog opened with the focus on “{focus_name()}”, not the account field")
    type_text("demo")
    key("Tab")
    if wait_for(10, lambda: focused() is not None and focused().role == "password text"
                and focused().name == "密码") is None:
        fail(f"Tab from the name went to “{focus_name()}”")
    type_text(PASSWORD)
    leak = no_text_anywhere(launcher(), PASSWORD)
    if leak:
        fail(f"the password can be read from {leak}")
    dump(dialog, "tree-login")
    shot("02-login-filled")

    step("the on-screen keyboard names its keys")
    tab_to("软键盘", 12)
    key("space")
    keyboard = wait_for(20, lambda: window_named("软键盘"))
    if keyboard is None:
        fail("the on-screen keyboard did not open")
    keys = [n for n in walk(keyboard.accessible, 1) if n.role == "push button"]
    names = [n.name for n in keys]
    if len(keys) != 51:
        fail(f"the keyboard shows {len(keys)} keys, not 51")
    # Row by row, each key is called by the character it types: the row's characters, in the
    # keyboard's own shuffled order, plain or shifted.
    rows = [("`1234567890", "~!@#$%^&*()"), ("-=[]\\;',./", "_+{}|:\"<>?"),
            ("abcdefghijklm", "ABCDEFGHIJKLM"), ("nopqrstuvwxyz", "NOPQRSTUVWXYZ")]
    start = 0
    for plain, upper in rows:
        row = names[start:start + len(plain)]
        start += len(plain)
        if sorted(row) not in (sorted(plain), sorted(upper)):
            fail(f"a row of keys is called {row}")
    for special in ("退格", "Shift", "Caps Lock", "关闭"):
        if special not in names:
            fail(f"no key called “{special}”")
    dump(keyboard, "tree-keyboard")
    shot("03-keyboard")
    key("Escape")
    if wait_for(20, lambda: window_named("软键盘") is None) is None:
        fail("Escape did not close the on-screen keyboard")
    if wait_for(10, lambda: focus_name() == "密码") is None:
        fail(f"the keyboard closed with the focus on “{focus_name()}”")

    step("Enter signs in")
    key("Return")
    if wait_for(60, lambda: logged(['"action":"user.login"', "userName=demo",
                                    f"password={PASSWORD}"])) is None:
        fail("the sign-in did not send the typed name and password")
    if wait_for(30, lambda: window_holding("combo box", "账号") is None) is None:
        fail("the login dialog stayed open")
    signed_in = [("push button", n) for n in
                 ("最小化", "关闭", "账号菜单", "积分说明", "头像", "充值", "兑换", "论坛", "会员特权",
                  "每日礼包", "充值返利", "专属客服", "等级加速", "生日福利")] + servers + \
                [("label", "demo"), ("label", "Orvix币："), ("label", "积分："), ("image", "等级"),
                 ("image", "经验")]
    wait_for(60, lambda: all(has(window_named("Orvix助手"), r, n) for r, n in signed_in))
    main_window = window_named("Orvix助手")
    expect(main_window, signed_in, "the signed-in window")
    lines = dump(main_window, "tree-signed-in")
    print("\n".join(lines), flush=True)
    shot("04-signed-in")

    step("Tab to the first server's reminder and set it")
    if subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                      timeout=30).stdout.split() != window_id:
        subprocess.run(["xdotool", "windowfocus", "--sync", window_id[0]], check=False,
                       timeout=30)
    presses = tab_to("提醒 双线1服", 80)
    print(f"  提醒 双线1服 after {presses} presses of Tab", flush=True)
    shot("05-focus-on-remind")
    key("space")
    if wait_for(20, lambda: focus_name() == "取消提醒 双线1服") is None:
        fail(f"the reminder was not set (focus on “{focus_name()}”)")
    if not has(window_named("Orvix助手"), "push button", "提醒 双线2服"):
        fail("the second server's reminder changed too")
    shot("06-reminder-set")
    print("PASS", flush=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--pid", type=int, required=True)
    args = parser.parse_args()
    out = args.out
    pid = args.pid
    main()
