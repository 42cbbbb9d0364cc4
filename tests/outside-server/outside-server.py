#!/usr/bin/env python3
"""A game server written apart from the game, from the wire protocol alone.

It answers the game's HTTP channel on /game (frames of a little-endian header and an
enciphered text, the default key until the login has sent a key of its own under the server's
RSA key) and, on the same port, the web back end's queries with empty answers. It knows one
player and one screen, the village: enough to show that the game logs in, over HTTP, against a
server that shares none of its code.

    outside-server.py --folder DIR [--unreadable] [--client PROGRAM [--timeout SECONDS] [CLIENT OPTIONS...]]

It writes DIR/clientparams_fr.xml, the French client params file as the game's own build writes
it, pointing at this server, and prints "params FILE". With --client it starts the game with
that file, waits until the game has shown the village (its next listen, reporting itself
ready), stops the game and exits 0; it exits 1 when the game fails, reports an error, or has
not got there in time.

With --unreadable every listen is answered with the same text that is not well-formed XML, as a
broken server would repeat it: the game must then count its connection as lost and report the
stop, which is what makes the run pass.
"""

import argparse
import http.server
import json
import os
import secrets
import signal
import struct
import subprocess
import sys
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ET

FLAG_LOGIN_KEY = 1
HEADER_BYTES = 4
NONCE_BYTES = 8
LISTEN_HOLD_SECONDS = 20
CRLF = "\r\n"


# ---- The frame cipher: ChaCha of 8 rounds, a 64-bit block counter from 0, an 8-byte nonce ----

def _rotl(v, n):
    return ((v << n) & 0xFFFFFFFF) | (v >> (32 - n))


def _quarter(x, a, b, c, d):
    x[a] = (x[a] + x[b]) & 0xFFFFFFFF
    x[d] = _rotl(x[d] ^ x[a], 16)
    x[c] = (x[c] + x[d]) & 0xFFFFFFFF
    x[b] = _rotl(x[b] ^ x[c], 12)
    x[a] = (x[a] + x[b]) & 0xFFFFFFFF
    x[d] = _rotl(x[d] ^ x[a], 8)
    x[c] = (x[c] + x[d]) & 0xFFFFFFFF
    x[b] = _rotl(x[b] ^ x[c], 7)


def chacha8(key, nonce, data):
    constants = struct.unpack("<4I", b"expand 32-byte k")
    words = list(constants) + list(struct.unpack("<8I", key)) + [0, 0] + list(struct.unpack("<2I", nonce))
    out = bytearray(data)
    for block in range(0, len(data), 64):
        counter = block // 64
        state = words[:12] + [counter & 0xFFFFFFFF, counter >> 32] + words[14:]
        x = state[:]
        for _ in range(4):
            _quarter(x, 0, 4, 8, 12)
            _quarter(x, 1, 5, 9, 13)
            _quarter(x, 2, 6, 10, 14)
            _quarter(x, 3, 7, 11, 15)
            _quarter(x, 0, 5, 10, 15)
            _quarter(x, 1, 6, 11, 12)
            _quarter(x, 2, 7, 8, 13)
            _quarter(x, 3, 4, 9, 14)
        stream = struct.pack("<16I", *[(x[i] + state[i]) & 0xFFFFFFFF for i in range(16)])
        for i in range(block, min(block + 64, len(data))):
            out[i] ^= stream[i - block]
    return bytes(out)


def seal(text, key, flags):
    nonce = secrets.token_bytes(NONCE_BYTES)
    body = nonce + chacha8(key, nonce, text.encode("utf-8"))
    return struct.pack("<I", ((HEADER_BYTES + len(body)) << 8) | flags) + body


def open_frame(frame, key_for_flags):
    if len(frame) < HEADER_BYTES + NONCE_BYTES:
        return None
    (word,) = struct.unpack("<I", frame[:HEADER_BYTES])
    if word >> 8 != len(frame):
        return None
    key = key_for_flags(word & 0xFF)
    if key is None:
        return None
    nonce = frame[HEADER_BYTES:HEADER_BYTES + NONCE_BYTES]
    return chacha8(key, nonce, frame[HEADER_BYTES + NONCE_BYTES:]).decode("utf-8", "replace")


# ---- The server's 512-bit RSA key (exponent 65537) of the key exchange, made at each start ----

def _probably_prime(n, rounds=40):
    if n < 4:
        return n in (2, 3)
    for p in (3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
        if n % p == 0:
            return n == p
    d, s = n - 1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    for _ in range(rounds):
        x = pow(secrets.randbelow(n - 3) + 2, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = pow(x, 2, n)
            if x == n - 1:
                break
        else:
            return False
    return True


def _prime(bits):
    while True:
        candidate = secrets.randbits(bits) | (3 << (bits - 2)) | 1
        if _probably_prime(candidate) and (candidate - 1) % 65537 != 0:
            return candidate


def make_rsa_key():
    e = 65537
    while True:
        p, q = _prime(256), _prime(256)
        n = p * q
        if p != q and n.bit_length() == 512:
            return n, pow(e, -1, (p - 1) * (q - 1))


def rsa_unwrap(n, d, cipher_hex):
    """The message of a PKCS#1 v1.5 (type 2) block, or None when it is not one."""
    try:
        c = int(cipher_hex, 16)
    except ValueError:
        return None
    if c >= n:
        return None
    block = pow(c, d, n).to_bytes(64, "big")
    if block[0] != 0 or block[1] != 2:
        return None
    end = block.find(b"\x00", 2)
    return block[end + 1:] if end >= 10 else None


# ---- The game's side: one player, the village ----

def xml_attr(value):
    return (str(value).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def village_news():
    boosters = 12
    offers = "|".join("1,1000,10,9000,100,70000" for _ in range(boosters))
    prices = ",".join("1000" for _ in range(boosters))
    upgrades = "|".join("1,2,20,3000" for _ in range(boosters))
    badges = "|".join("1,2,3,4,5,6,7" for _ in range(8))
    unlocks = ",".join(["0"] * 9 + ["1", "0", "0", "1"] + ["0"] * 8)
    workshops = "|".join("0,1,24,0" for _ in range(boosters))
    gameparams = ('<GAMEPARAMS NRG="15,15" MP="%s" HP="%s" HFUG="%s" BADGEBONUSES="%s" />'
                  % (offers, prices, upgrades, badges))
    mydata = ('<MYDATA ID="424242" NAME="%s" COUNTRY="fr" SEX="2" GAMECOUNT="3" FLAGS="0" CASTLELEVEL="1,2"'
              ' XPPACK="250, 3, 200, 300" ACTLEAGUE="1" ULS="%s" GOLD="12000" ENERGYPACK="60,75,120,240,1,0"'
              ' SOLDIER="1" SOLDIERS="1" TAXDATA="1500,3600,1000,0,500,0,0" FH="%s" HFS="%s" SNDVOL="4095"'
              ' CWINS="1,2,0,0,3,4,0" LASTPLACES="123" ACTION="" TUTORIALMISSION="" WINDOWFLAGS="127" />'
              % (xml_attr("Dehors"), unlocks, ",".join(["2"] * boosters), workshops))
    return '<STATE SCR="VILLAGE" />' + CRLF + gameparams + CRLF + mydata + CRLF


UNREADABLE_NEWS = '<STATE SCR="VILLAGE"' + CRLF


class Game:
    def __init__(self, unreadable=False):
        self.unreadable = unreadable
        self.default_key = secrets.token_bytes(32)
        self.rsa_n, self.rsa_d = make_rsa_key()
        self.key_id = "7"
        self.lock = threading.Condition()
        self.sessions = {}  # connection id -> {"key", "answers", "listens", "held"}
        self.village_shown = threading.Event()
        self.reports = []
        self.log = []

    def note(self, line):
        with self.lock:
            self.log.append(line)
        print("outside-server: " + line, file=sys.stderr, flush=True)

    def key_for(self, cid):
        def choose(flags):
            if not flags & FLAG_LOGIN_KEY:
                return self.default_key
            session = self.sessions.get(cid)
            return session["key"] if session else None
        return choose

    def handle(self, query, frame):
        cid = query.get("CID", [""])[0]
        channel = query.get("CH", [""])[0]
        text = open_frame(frame, self.key_for(cid))
        if text is None:
            self.note("a frame that does not open, channel %s" % channel)
            return None
        try:
            root = ET.fromstring("<ROOT>" + text + "</ROOT>")
        except ET.ParseError as error:
            self.note("a request that is not XML: %s" % error)
            return None
        parts = list(root)
        if not parts:
            return None
        header, body = parts[0], parts[1] if len(parts) > 1 else None
        mn = header.get("MN", "0")
        if channel == "C" and body is not None and body.tag == "LOGIN":
            return self.login(header, body, mn)
        session = self.sessions.get(header.get("CID", ""))
        if session is None:
            return seal('<%s CID="" MN="%s" R="3" />%s' % (channel, xml_attr(mn), CRLF), self.default_key, 0)
        answered = session["answers"].get((channel, mn))
        if answered is not None:
            return answered  # a repeat: the same answer again
        if channel == "C":
            answer = self.command(session, header, body, mn)
        elif channel == "L":
            answer = self.listen(session, header, body, mn)
            if answer is None:
                return b""  # held for its time without news: the game asks again
        else:
            held = "1" if session["held"] else "0"
            answer = '<H CID="%s" MN="%s" R="0" S="%s" />%s' % (session["cid"], mn, held, CRLF)
            return seal(answer, session["key"], FLAG_LOGIN_KEY)
        sealed = seal(answer, session["key"], FLAG_LOGIN_KEY)
        session["answers"][(channel, mn)] = sealed
        return sealed

    def login(self, header, body, mn):
        key = rsa_unwrap(self.rsa_n, self.rsa_d, body.get("KD", ""))
        if body.get("KV") != self.key_id or key is None or len(key) != 32:
            self.note("a login without a usable key")
            return seal('<C CID="" MN="%s" R="1" />%s' % (xml_attr(mn), CRLF), self.default_key, 0)
        cid = secrets.token_hex(8)
        with self.lock:
            self.sessions[cid] = {"cid": cid, "key": key, "answers": {}, "listens": 0, "held": False}
        self.note("login of %s (%s) as %s, asking for %s"
                  % (body.get("UID", ""), body.get("NAME", ""), body.get("CLIENTTYPE", ""), body.get("WH", "")))
        return seal('<C CID="%s" MN="%s" R="0" />%s' % (cid, xml_attr(mn), CRLF), key, FLAG_LOGIN_KEY)

    def command(self, session, header, body, mn):
        name = body.tag if body is not None else ""
        self.note("command %s" % name)
        extra = "<EXTDATA></EXTDATA>" + CRLF if name == "GETEXTDATA" else ""
        return '<C CID="%s" MN="%s" R="0" />%s%s' % (session["cid"], xml_attr(mn), CRLF, extra)

    def listen(self, session, header, body, mn):
        ready = body.get("READY", "") if body is not None else ""
        session["listens"] += 1
        if self.unreadable:
            self.note("listen answered with a text that is not XML")
            return '<L CID="%s" MN="%s" R="0" />%s%s' % (session["cid"], xml_attr(mn), CRLF, UNREADABLE_NEWS)
        if session["listens"] == 1:
            self.note("first listen: the village")
            return '<L CID="%s" MN="%s" R="0" />%s%s' % (session["cid"], xml_attr(mn), CRLF, village_news())
        if ready == "1":
            self.note("the game has shown the village and listens, ready")
            self.village_shown.set()
        session["held"] = True
        time.sleep(LISTEN_HOLD_SECONDS)
        session["held"] = False
        return None

    def params_file(self, port):
        base = "http://127.0.0.1:%d/" % port
        return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<CONFIG>\n"
                "  <SERVER SERVERADDRESS=\"127.0.0.1\" HTTPPORT=\"%d\" XSOCKETPORT=\"0\"/>\n"
                "  <LANG ID=\"xe\" JSON=\"app:/client/clientparams_fr.lang\"/>\n"
                "  <EXTDATA URIBASE=\"%s\"/>\n"
                "  <SETTINGS DEFAULTMAP=\"FR\" RELEASEVERSION=\"1\" COMMLOG=\"0\" SHOWFPS=\"0\" FPS=\"30\""
                " NOANIMS=\"XXX\"/>\n"
                "  <LOGIN USERID=\"424242\" NAME=\"Dehors\"/>\n"
                "  <KEYS DEFAULT=\"%s\" SERVER=\"%s|%x\"/>\n"
                "</CONFIG>\n") % (port, base, self.default_key.hex(), self.key_id, self.rsa_n)


def make_handler(game):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, status, body, kind="application/octet-stream"):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def body(self):
            length = int(self.headers.get("Content-Length", "0") or "0")
            return self.rfile.read(length) if length > 0 else b""

        def web(self, data):
            answer = json.dumps({"error": 0, "errormsg": "", "data": {}}).encode()
            self.reply(200, answer, "application/json")

        def do_GET(self):
            if not urllib.parse.urlparse(self.path).path.endswith(".php"):
                return self.reply(404, b"")  # no wording, help, flags or pictures here
            self.web(b"")

        def do_POST(self):
            data = self.body()
            url = urllib.parse.urlparse(self.path)
            if url.path != "/game":
                return self.web(data)
            answer = game.handle(urllib.parse.parse_qs(url.query, keep_blank_values=True), data)
            if answer is None:
                return self.reply(400, b"")
            self.reply(200, answer)

    return Handler


def read_output(game, client):
    """Passes the game's output on and keeps its error reports: a local test run writes each
    report to its output instead of sending it."""
    report = None
    for raw in client.stdout:
        line = raw.decode("utf-8", "replace")
        sys.stderr.write(line)
        if report is not None:
            report += line
            if line.startswith("\u2514"):  # the end of the report's frame
                game.reports.append(report)
                report = None
        elif "DBG.SendErrorLog" in line:
            report = line


def stop(client):
    if client.poll() is not None:
        return
    client.terminate()
    try:
        client.wait(timeout=10)
    except subprocess.TimeoutExpired:
        client.kill()
        client.wait()


def wait_for_stop_report(game, client, deadline):
    def reported():
        return any('"cmd":"LOGOUT"' in report and '"XMLFormatError"' in report for report in game.reports)
    while not reported() and client.poll() is None and time.monotonic() < deadline:
        time.sleep(0.2)
    running = client.poll() is None
    stop(client)
    if not reported():
        print("outside-server: the game did not report the broken connection", file=sys.stderr)
        return 1
    if not running:
        print("outside-server: the game ended by itself (exit status %s)" % client.returncode, file=sys.stderr)
        return 1
    print("outside-server: the game counted the connection as lost and reported it", file=sys.stderr)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", required=True)
    parser.add_argument("--client")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--unreadable", action="store_true")
    options, client_options = parser.parse_known_args()

    game = Game(options.unreadable)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(game))
    server.daemon_threads = True
    port = server.server_address[1]
    os.makedirs(options.folder, exist_ok=True)
    params = os.path.join(options.folder, "clientparams_fr.xml")
    with open(os.open(params, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as out:
        out.write(game.params_file(port))
    print("params " + params, flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()

    if not options.client:
        signal.sigwait({signal.SIGINT, signal.SIGTERM})
        return 0
    # The game runs as a local test run from its own files, which connects at once with the params
    # file's login.
    # With its traces, which hold the error reports that a local test run writes out.
    command = [options.client, "--params", params, "--boot", "mobile=0", "--boot", "packaged=1", "--trace"]
    # Its own home, so that it neither meets another copy's lock nor keeps this run's choices.
    home = os.path.join(options.folder, "home")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_STATE_HOME=os.path.join(home, "state"))
    client = subprocess.Popen(command + client_options, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    threading.Thread(target=read_output, args=(game, client), daemon=True).start()
    deadline = time.monotonic() + options.timeout
    if options.unreadable:
        return wait_for_stop_report(game, client, deadline)
    while not game.village_shown.is_set() and client.poll() is None and time.monotonic() < deadline:
        time.sleep(0.2)
    shown = game.village_shown.is_set()
    time.sleep(2)  # a report that the village's showing raised comes a moment later
    running = client.poll() is None
    reports = len(game.reports)
    stop(client)
    if not shown:
        print("outside-server: the game did not show the village (exit status %s)" % client.returncode,
              file=sys.stderr)
        return 1
    if not running:
        print("outside-server: the game ended by itself (exit status %s)" % client.returncode, file=sys.stderr)
        return 1
    if reports:
        print("outside-server: the game reported %d errors" % reports, file=sys.stderr)
        return 1
    print("outside-server: the game logged in and showed the village", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
