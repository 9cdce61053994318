#!/usr/bin/env python3
"""Loopback HTTP server standing in for every host Hoshikazu contacts.

It serves, on 127.0.0.1 only:
  * the draw-history page at every path ending in "sogo.html"
    (the real history of tests/fixtures plus deterministic synthetic draws
    after the last real one, up to the published-draw count);
  * the start-up notice page "/Hoshikazu/start-up0002.html";
  * the help page "/Hoshikazu/shiyouhou.html";
  * any other path: a small page, so any path serves as a time source
    (every response carries a Date header).

Run-time control (never affected by a fault):
  GET /__control?fault=NAME[,NAME...]   switch faults ("none" clears)
  GET /__control?path=/sogo.html        limit the page faults to one path ("" = every path)
  GET /__control?draws=N                publish N draws ("auto" = the draw calendar)
  GET /__control?notice=TEXT            notice text (UTF-8, percent-encoded; a newline
                                        (%0A) breaks its lines)
  GET /__control?now=YYYY-MM-DDTHH:MM   freeze the clock (local Japan time) for the
                                        calendar and the Date header ("real" releases it)
  GET /__control?late-ms=N              delay of the "late" fault
  GET /__requests                       the paths requested so far, one a line
  GET /__control?clear-requests=1       forget them
Several settings can go in one control request.

Faults: hang (never answers), late (answers after --late-ms), bad-date (Date 30 minutes
ahead), no-date, 404 (every page), and for the draw-history page: short (a list of
exactly 1699 characters, one under the minimum; the page keeps all its line breaks),
list-1700 (a list of exactly 1700 characters, the shortest that passes), few-lines /
many-lines (one draw fewer / more than published), damaged-line, no-fixed-line,
br-slash ("<BR />"), br-slash-lower ("<br />"), br-lower ("<br>"), no-leading-zero,
trailing-br (the list ends with two line breaks; the oldest draw is left out so the
page still holds as many line breaks as draws are published), no-p (lower-case
paragraph tags), p-reversed (a "</P>" before the "<P>"); for the notice page: no-notice.
short and list-1700 reach their exact length by writing some numbers below 10 with one
digit, as the page format allows.

Pages are sent in Shift-JIS (CP932), the code page the program reads them in.
"""

import argparse
import datetime as dt
import os
import random
import signal
import sys
import tempfile
import threading
import urllib.parse
from email.utils import format_datetime
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FIXED_LINE = ",07,13,14,33,39,43,"
NOTICE_MARKER = "Hoshikazuお知らせ："
NOTICE_PATH = "/Hoshikazu/start-up0002.html"
HELP_PATH = "/Hoshikazu/shiyouhou.html"
ENCODING = "cp932"
MIN_LIST_CHARS = 1700

DEFAULT_NOTICE = ("ローカル試験サーバーからのお知らせです。\n"
                  "この文面は試験用のもので、実際のお知らせではありません。")

PAGE_FAULTS = {
    "short", "list-1700", "few-lines", "many-lines", "damaged-line", "no-fixed-line",
    "br-slash", "br-slash-lower", "br-lower", "no-leading-zero", "trailing-br",
    "no-p", "p-reversed",
}
REQUEST_FAULTS = {"hang", "late", "bad-date", "no-date", "404"}
NOTICE_FAULTS = {"no-notice"}
ALL_FAULTS = PAGE_FAULTS | REQUEST_FAULTS | NOTICE_FAULTS

JST = dt.timedelta(hours=9)

# ---------------------------------------------------------------------------
# draw calendar: how many draws are published at a given local time


def is_break(d):
    if (d.month, d.day) in ((12, 31), (1, 1), (1, 2), (1, 3)):
        return True
    return d in (dt.date(2020, 1, 4), dt.date(2020, 1, 5), dt.date(2020, 1, 6))


def year_end_skip(d):
    while is_break(d):
        d += dt.timedelta(days=1)
        while d.weekday() not in (0, 3):  # Monday, Thursday
            d += dt.timedelta(days=1)
    return d


def published_count(now):
    """Draws whose results count as published at local time `now`."""
    today = now.date()
    hhnn = now.strftime("%H:%M")
    walk = dt.date(2017, 2, 25)
    count = 0
    while walk < today:
        walk = year_end_skip(walk + dt.timedelta(days=1))
        if walk == today:
            if today.weekday() in (1, 4) and hhnn >= "13:06":
                count += 1
        elif walk.weekday() in (0, 3) and (today - walk).days > 1:
            count += 1
    return count + 1151


# ---------------------------------------------------------------------------
# draws


def synthetic_draw(number):
    """A fixed, made-up draw for a draw number after the real history."""
    rng = random.Random("hoshikazu-synthetic-draw-%d" % number)
    while True:
        nums = sorted(rng.sample(range(1, 44), 6))
        line = "," + ",".join("%02d" % n for n in nums) + ","
        if line != FIXED_LINE:
            return line


def load_history(path):
    with open(path, "rb") as f:
        text = f.read().decode("ascii")
    return [line for line in text.split("\r\n") if line.strip()]


class Draws:
    def __init__(self, real_lines):
        self.real = real_lines  # newest first
        self.last_real = len(real_lines)

    def lines(self, count):
        """The `count` oldest draws, newest first (synthetic past the real ones)."""
        count = max(0, count)
        synth = [synthetic_draw(n) for n in range(count, self.last_real, -1)]
        real = self.real[max(0, self.last_real - count):]
        return synth + real


# ---------------------------------------------------------------------------
# pages


def strip_zeros(line):
    return "," + ",".join(str(int(n)) for n in line.strip(",").split(",")) + ","


def cut_list(lines, br, length):
    """Splits the lines so that the first part, each line followed by `br`, is exactly
    `length` characters long; leading zeros are dropped from its lines to get there."""
    unit = len(FIXED_LINE) + len(br)
    n = -(-length // unit)
    inside, outside = list(lines[:n]), lines[n:]
    excess = n * unit - length
    i = 0
    while excess > 0 and i < len(inside):
        line = inside[i]
        if line != FIXED_LINE and ",0" in line:
            inside[i] = line.replace(",0", ",", 1)
            excess -= 1
        else:
            i += 1
    if excess:
        raise ValueError("cannot cut the list to %d characters" % length)
    return inside, outside


def history_page(state):
    published = state.draw_count()
    faults = state.faults
    count = published
    if "few-lines" in faults:
        count -= 1
    if "trailing-br" in faults:
        count -= 1
    lines = state.draws.lines(count)
    if "many-lines" in faults:
        lines = [synthetic_draw(published + 1)] + lines

    def first_other(pred=lambda _l: True):
        for i, line in enumerate(lines):
            if line != FIXED_LINE and pred(line):
                return i
        return None

    if "damaged-line" in faults:
        i = first_other()
        if i is not None:
            lines[i] = lines[i][:-2] + "X,"
    if "no-leading-zero" in faults:
        i = first_other(lambda l: ",0" in l)
        if i is not None:
            lines[i] = strip_zeros(lines[i])
    if "no-fixed-line" in faults:
        # Only the fixed draw's last number changes: the line count stays right.
        lines = [",07,13,14,33,39,42," if l == FIXED_LINE else l for l in lines]

    br = "<BR>"
    if "br-slash" in faults:
        br = "<BR />"
    if "br-slash-lower" in faults:
        br = "<br />"
    if "br-lower" in faults:
        br = "<br>"

    inside, outside = lines, []
    # The list's length right at the minimum; the lines cut off stay on the page
    # after the list, so the line-break count is untouched.
    if "short" in faults:
        inside, outside = cut_list(lines, br, MIN_LIST_CHARS - 1)
    elif "list-1700" in faults:
        inside, outside = cut_list(lines, br, MIN_LIST_CHARS)

    body = "".join(l + br for l in inside)
    if "trailing-br" in faults:
        body += br
    rest = "".join(l + br for l in outside)
    open_p, close_p = "<P>", "</P>"
    if "no-p" in faults:
        open_p, close_p = "<p>", "</p>"
    stray = "</P>" if "p-reversed" in faults else ""

    last_real = state.draws.last_real
    note = ("Loopback test server. Draws 1 to %d are the real results; "
            "draws after %d are synthetic (made up by the server) and not real results. "
            "Published draws: %d." % (min(last_real, published), last_real, published))
    return ("<HTML>\r\n<HEAD>\r\n"
            '<META http-equiv="Content-Type" content="text/html; charset=Shift_JIS">\r\n'
            "<TITLE>ロト6 当せん番号一覧</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
            "<!-- %s -->\r\n%s"
            "<H1>ロト6 当せん番号一覧（試験用）</H1>\r\n"
            "%s%s%s%s\r\n</BODY>\r\n</HTML>\r\n" % (note, stray, open_p, body, close_p, rest))


def notice_page(state):
    if "no-notice" in state.faults or not state.notice:
        text = "<DIV>現在お知らせはありません。</DIV>\r\n"
    else:
        notice = state.notice.replace("\r\n", "\n").replace("\n", "<BR>")
        # The notice ends at the first blank line; what follows is not part of it.
        text = ("<DIV>%s%s<BR><BR>\r\n"
                "（このページはローカル試験サーバーが返しています）</DIV>\r\n"
                % (NOTICE_MARKER, notice))
    return ("<HTML>\r\n<HEAD>\r\n"
            '<META http-equiv="Content-Type" content="text/html; charset=Shift_JIS">\r\n'
            "<TITLE>Hoshikazu</TITLE>\r\n</HEAD>\r\n<BODY>\r\n%s</BODY>\r\n</HTML>\r\n" % text)


def help_page():
    return ("<HTML>\r\n<HEAD>\r\n"
            '<META http-equiv="Content-Type" content="text/html; charset=Shift_JIS">\r\n'
            "<TITLE>Hoshikazu 使用法</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
            "<H1>Hoshikazu 使用法</H1>\r\n"
            "<P>メイン画面の「条件設定」からデータ数、合計、個数の順に条件を決め、"
            "「予想」で数字を選びます。</P>\r\n"
            "<P>これはローカル試験サーバーの使用法ページです。</P>\r\n"
            "</BODY>\r\n</HTML>\r\n")


def plain_page():
    return ("<HTML><HEAD><TITLE>Hoshikazu</TITLE></HEAD>"
            "<BODY>Hoshikazu loopback server</BODY></HTML>\r\n")


def not_found_page(path):
    return ("<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD><BODY>"
            "<H1>Not Found</H1>The requested URL %s was not found on this server."
            "</BODY></HTML>\r\n" % path)


# ---------------------------------------------------------------------------
# state shared by the request threads


class State:
    def __init__(self, draws, args):
        self.lock = threading.Lock()
        self.stop = threading.Event()
        self.draws = draws
        self.faults = parse_faults(args.fault)
        self.fault_path = args.fault_path
        self.fixed_draws = args.draws
        self.notice = args.notice
        self.late_ms = args.late_ms
        self.now = parse_now(args.now) if args.now else None
        self.requests = []

    def local_now(self):
        """The local (Japan) time the server lives in, whatever this machine's zone."""
        if self.now is not None:
            return self.now
        return (dt.datetime.now(dt.timezone.utc) + JST).replace(tzinfo=None)

    def gmt_now(self):
        if self.now is not None:
            return (self.now - JST).replace(tzinfo=dt.timezone.utc)
        return dt.datetime.now(dt.timezone.utc)

    def draw_count(self):
        if self.fixed_draws is not None:
            return self.fixed_draws
        return published_count(self.local_now())


def parse_faults(text):
    names = [n.strip() for n in (text or "").split(",") if n.strip()]
    names = [n for n in names if n != "none"]
    unknown = [n for n in names if n not in ALL_FAULTS]
    if unknown:
        raise ValueError("unknown fault: " + ", ".join(unknown))
    return set(names)


def parse_now(text):
    return dt.datetime.strptime(text.replace("T", " ").strip(), "%Y-%m-%d %H:%M")


# ---------------------------------------------------------------------------
# HTTP


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def version_string(self):
        return "HoshikazuFixture/1.0"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("%s\n" % (fmt % args))

    def do_GET(self):
        state = self.server.state
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        if path == "/__control":
            self.control(urllib.parse.parse_qs(url.query, keep_blank_values=True))
            return
        if path == "/__requests":
            with state.lock:
                text = "".join(p + "\n" for p in state.requests)
            self.reply(200, text, "text/plain; charset=utf-8", encoding="utf-8", date=True)
            return

        with state.lock:
            state.requests.append(self.path)
            applies = not state.fault_path or state.fault_path == path
            faults = set(state.faults) if applies else set()
            late_ms = state.late_ms
        if "hang" in faults:
            state.stop.wait()
            self.close_connection = True
            return
        if "late" in faults:
            if state.stop.wait(late_ms / 1000.0):
                return

        date = "no-date" not in faults
        skew = dt.timedelta(minutes=30) if "bad-date" in faults else dt.timedelta(0)
        if "404" in faults:
            self.reply(404, not_found_page(path), date=date, skew=skew)
            return
        with state.lock:
            view = PageView(state, faults)
            if path.endswith("sogo.html"):
                page = history_page(view)
            elif path == NOTICE_PATH:
                page = notice_page(view)
            elif path == HELP_PATH:
                page = help_page()
            else:
                page = plain_page()
        self.reply(200, page, date=date, skew=skew)

    def control(self, query):
        state = self.server.state
        try:
            with state.lock:
                if "fault" in query:
                    state.faults = parse_faults(query["fault"][-1])
                if "path" in query:
                    state.fault_path = query["path"][-1]
                if "draws" in query:
                    v = query["draws"][-1]
                    state.fixed_draws = None if v == "auto" else int(v)
                if "notice" in query:
                    state.notice = query["notice"][-1]
                if "now" in query:
                    v = query["now"][-1]
                    state.now = None if v == "real" else parse_now(v)
                if "late-ms" in query:
                    state.late_ms = int(query["late-ms"][-1])
                if "clear-requests" in query:
                    state.requests = []
                summary = "faults=%s path=%s draws=%d now=%s\n" % (
                    ",".join(sorted(state.faults)) or "none", state.fault_path or "*",
                    state.draw_count(), state.local_now().strftime("%Y-%m-%dT%H:%M"))
            self.reply(200, summary, "text/plain; charset=utf-8", encoding="utf-8", date=True)
        except ValueError as e:
            self.reply(400, "%s\n" % e, "text/plain; charset=utf-8", encoding="utf-8", date=True)

    def reply(self, status, text, ctype="text/html; charset=Shift_JIS", encoding=ENCODING,
              date=True, skew=dt.timedelta(0)):
        data = text.encode(encoding)
        self.send_response_only(status)
        self.send_header("Server", self.version_string())
        if date:
            when = self.server.state.gmt_now() + skew
            self.send_header("Date", format_datetime(when, usegmt=True))
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass


class PageView:
    """What a page builder sees: the state with the faults of this request."""

    def __init__(self, state, faults):
        self.draws = state.draws
        self.faults = faults
        self.notice = state.notice
        self.draw_count = state.draw_count


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def write_port_file(path, port):
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".port-")
    with os.fdopen(fd, "w") as f:
        f.write("%d\n" % port)
    os.replace(tmp, path)


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    default_history = os.path.join(here, "..", "..", "tests", "fixtures",
                                   "loto6-history-2037.txt")
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=0, help="0 picks a free port")
    p.add_argument("--port-file", help="write the port here once listening")
    p.add_argument("--fault", default="", help="fault name(s), comma-separated")
    p.add_argument("--fault-path", default="", help="limit the faults to this path")
    p.add_argument("--draws", type=int, default=None,
                   help="published draws (default: the draw calendar on today's date)")
    p.add_argument("--history", default=os.path.normpath(default_history))
    p.add_argument("--notice", default=DEFAULT_NOTICE)
    p.add_argument("--late-ms", type=int, default=3000)
    p.add_argument("--now", help="frozen local time YYYY-MM-DDTHH:MM (Japan time)")
    p.add_argument("--verbose", action="store_true")
    args = p.parse_args(argv)

    try:
        state = State(Draws(load_history(args.history)), args)
    except ValueError as e:
        p.error(str(e))

    server = Server(("127.0.0.1", args.port), Handler)
    server.state = state
    server.verbose = args.verbose

    def stop(_signum, _frame):
        state.stop.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    port = server.server_address[1]
    if args.port_file:
        write_port_file(args.port_file, port)
    print("fixture server on http://127.0.0.1:%d" % port, flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        state.stop.set()
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
