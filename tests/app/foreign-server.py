#!/usr/bin/env python3
"""A game server and web back end of its own, written from the protocol alone, for one login.

It serves HTTPS on the loopback address: the web login "mobil.php" (ping, a guest account, its
login), the game protocol posted to "/game" (frames enciphered with ChaCha of eight rounds, the
per-login key offered under RSA), and an empty answer to every other web query. It writes a
client params file in the shipped form (the game server's channels over HTTP, the wording among
the application's own files, the web back end over HTTPS) with the keys of this run, runs the
client program named on the command line against it, and checks what the client sent.

Python's standard library only, and the openssl command for the certificate.
"""

import argparse
import hashlib
import http.server
import json
import os
import random
import re
import secrets
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import xml.etree.ElementTree as ET

# ---- ChaCha with eight rounds, 64-bit counter and 64-bit nonce ----

MASK = 0xFFFFFFFF


def rotl(v, n):
    return ((v << n) & MASK) | (v >> (32 - n))


def quarter(s, a, b, c, d):
    s[a] = (s[a] + s[b]) & MASK
    s[d] = rotl(s[d] ^ s[a], 16)
    s[c] = (s[c] + s[d]) & MASK
    s[b] = rotl(s[b] ^ s[c], 12)
    s[a] = (s[a] + s[b]) & MASK
    s[d] = rotl(s[d] ^ s[a], 8)
    s[c] = (s[c] + s[d]) & MASK
    s[b] = rotl(s[b] ^ s[c], 7)


def chacha8_stream(key, nonce, length):
    constants = struct.unpack("<4I", b"expand 32-byte k")
    words = list(constants) + list(struct.unpack("<8I", key)) + [0, 0] + list(struct.unpack("<2I", nonce))
    out = bytearray()
    counter = 0
    while len(out) < length:
        state = words[:]
        state[12] = counter & MASK
        state[13] = (counter >> 32) & MASK
        work = state[:]
        for _ in range(4):
            quarter(work, 0, 4, 8, 12)
            quarter(work, 1, 5, 9, 13)
            quarter(work, 2, 6, 10, 14)
            quarter(work, 3, 7, 11, 15)
            quarter(work, 0, 5, 10, 15)
            quarter(work, 1, 6, 11, 12)
            quarter(work, 2, 7, 8, 13)
            quarter(work, 3, 4, 9, 14)
        out += struct.pack("<16I", *[(work[i] + state[i]) & MASK for i in range(16)])
        counter += 1
    return bytes(out[:length])


def crypt(key, body):
    """Deciphers a frame body (nonce, then text) or enciphers one: the same operation."""
    nonce, text = body[:8], body[8:]
    stream = chacha8_stream(key, nonce, len(text))
    return nonce + bytes(a ^ b for a, b in zip(text, stream))


def frame(key, flags, text):
    nonce = struct.pack("<2I", random.randrange(0x7FFFFFFF), random.randrange(0x7FFFFFFF))
    body = crypt(key, nonce + text.encode("utf-8"))
    return struct.pack("<I", ((len(body) + 4) << 8) | flags) + body


# ---- RSA for the per-login key ----


def is_probable_prime(n):
    if n < 2:
        return False
    for p in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
        if n % p == 0:
            return n == p
    d, r = n - 1, 0
    while d % 2 == 0:
        d //= 2
        r += 1
    for _ in range(32):
        x = pow(random.randrange(2, n - 1), d, n)
        if x in (1, n - 1):
            continue
        for _ in range(r - 1):
            x = pow(x, 2, n)
            if x == n - 1:
                break
        else:
            return False
    return True


def prime(bits):
    while True:
        candidate = secrets.randbits(bits) | (1 << (bits - 1)) | (1 << (bits - 2)) | 1
        if is_probable_prime(candidate):
            return candidate


def rsa_key(bits=512, e=65537):
    while True:
        p, q = prime(bits // 2), prime(bits // 2)
        phi = (p - 1) * (q - 1)
        if p != q and phi % e != 0:
            return p * q, pow(e, -1, phi)


def rsa_unpad(block):
    """The message of a PKCS#1 v1.5 encryption block (type 2), or None."""
    if len(block) < 11 or block[0] != 0 or block[1] != 2:
        return None
    end = block.find(b"\x00", 2)
    return block[end + 1:] if end >= 10 else None


# ---- The server ----


class Server:
    def __init__(self):
        self.default_key = secrets.token_bytes(32)
        self.modulus, self.private = rsa_key()
        self.login_key = None
        self.cid = "F" + str(random.randrange(1000, 9999))
        self.seen = []  # (channel, element name, flag bit) of every game request
        self.web = []  # every web path asked
        self.reports = []
        self.lock = threading.Lock()
        self.first_listen_answered = False

    def server_key_text(self):
        return "3|" + format(self.modulus, "x")

    def game(self, query, data):
        if len(data) < 12:
            return None
        word = struct.unpack("<I", data[:4])[0]
        if word >> 8 != len(data):
            return None
        flags = word & 0xFF
        key = self.login_key if flags & 1 else self.default_key
        if key is None:
            return None
        text = crypt(key, data[4:])[8:].decode("utf-8", "replace")
        root = ET.fromstring("<ROOT>" + text + "</ROOT>")
        header = root[0]
        channel, mn = header.tag, header.get("MN", "0")
        body = root[1] if len(root) > 1 else None
        name = body.tag if body is not None else ""
        with self.lock:
            self.seen.append((channel, name, flags & 1))
        head = '<%s CID="%s" MN="%s" R="0"%s />\r\n' % (channel, self.cid, mn, ' S="1"' if channel == "H" else "")
        if channel == "H":
            return frame(self.default_key, 0, head)
        if name == "LOGIN":
            block = bytes.fromhex(body.get("KD", ""))
            key = rsa_unpad(pow(int.from_bytes(block, "big"), self.private, self.modulus).to_bytes(64, "big"))
            if key is None or len(key) != 32 or body.get("KV") != "3":
                return frame(self.default_key, 0, '<C CID="" MN="%s" R="3" />\r\n' % mn)
            self.login_key = key
        answer = head
        if channel == "L" and not self.first_listen_answered:
            self.first_listen_answered = True
            answer += (
                '<STATE SCR="VILLAGE" />\r\n<GAMEPARAMS NRG="15,5" />\r\n'
                '<MYDATA ID="4711" NAME="Invité" COUNTRY="fr" SEX="0" GAMECOUNT="0" FLAGS="0" CASTLELEVEL="1,2" '
                'XPPACK="100, 1, 0, 100" ACTLEAGUE="0" GOLD="25000" ENERGYPACK="75,75,0,240,1,0" SOLDIER="1" '
                'SOLDIERS="1" SNDVOL="0" LASTPLACES="0" WINDOWFLAGS="127" />\r\n'
            )
        elif channel == "L":
            return None  # held: the server has no news
        return frame(self.login_key or self.default_key, 1 if self.login_key else 0, answer)

    def mobil(self, record):
        command = record.get("cmd")
        if command == "ping":
            return {"error": 0, "errormsg": "pong"}
        if command == "register_guid":
            return {"error": 0, "data": {"guid": "guest-1", "pass": "guest-pass"}}
        if command == "login_guid" and record.get("guid") == "guest-1" and record.get("password") == "guest-pass":
            stamp = "1767139200"
            sign = hashlib.sha256(("4711|" + stamp).encode()).hexdigest()
            return {"error": 0, "data": {"userid": "4711", "username": "Invité", "guid": "guest-1", "sign": sign,
                                         "time": stamp, "stoc": "4711-token"}}
        return {"error": 2, "errormsg": "Refusé."}


def handler_for(server):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def reply(self, body, content_type):
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            self.do_POST()

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            data = self.rfile.read(length) if length else b""
            path = self.path.split("?", 1)[0].lstrip("/")
            with server.lock:
                server.web.append(path)
            if path == "game":
                answer = server.game(self.path, data)
                if answer is None:
                    self.send_response(204)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                return self.reply(answer, "application/octet-stream")
            if path == "mobil.php":
                try:
                    record = json.loads(data.decode("utf-8"))
                except ValueError:
                    record = {}
                return self.reply(json.dumps(server.mobil(record)).encode(), "application/json")
            if path == "client_errorlog.php":
                with server.lock:
                    server.reports.append(data.decode("utf-8", "replace"))
            return self.reply(b'{"error":0,"data":[]}', "application/json")

    return Handler


def certificate(folder):
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, capture_output=True)
    return cert, key


def params_file(folder, port, server, cert):
    # The shipped file's elements in its order, pointing here; the keys of this run beside them.
    text = (
        '<?xml version="1.0" encoding="utf-8"?>\n<CONFIG>\n'
        '  <SERVER SERVERADDRESS="127.0.0.1" HTTPPORT="%d" XSOCKETPORT="0"/>\n'
        '  <LANG ID="xe" JSON="app:/client/clientparams_fr.lang"/>\n'
        '  <EXTDATA URIBASE="https://127.0.0.1:%d/"/>\n'
        '  <SETTINGS DEFAULTMAP="FR" RELEASEVERSION="1" COMMLOG="0" SHOWFPS="0" FPS="30" NOANIMS="XXX"/>\n'
        '  <KEYS DEFAULT="%s" SERVER="%s" CAFILE="%s"/>\n'
        "</CONFIG>\n" % (port, port, server.default_key.hex(), server.server_key_text(), cert)
    )
    path = os.path.join(folder, "clientparams.xml")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("client", nargs="+", help="the client program and its arguments")
    args = parser.parse_args()
    server = Server()
    with tempfile.TemporaryDirectory() as folder:
        cert, key = certificate(folder)
        httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler_for(server))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
        httpd.daemon_threads = True
        port = httpd.server_address[1]
        threading.Thread(target=httpd.serve_forever, daemon=True).start()
        env = dict(os.environ, VELMORA_FOREIGN_PARAMS=params_file(folder, port, server, cert))
        result = subprocess.run(args.client, env=env)
        httpd.shutdown()
    failures = []
    if result.returncode != 0:
        failures.append("the client ended with %d" % result.returncode)
    seen = server.seen
    if ("C", "LOGIN", 0) not in seen:
        failures.append("no LOGIN under the default key")
    if not any(c == "L" and name == "LISTEN" and flag == 1 for c, name, flag in seen):
        failures.append("no LISTEN under the per-login key")
    if not any(c == "H" and flag == 0 for c, _, flag in seen):
        failures.append("no heartbeat under the default key")
    for path in ("mobil.php", "game"):
        if path not in server.web:
            failures.append("nothing asked of " + path)
    for report in server.reports:
        print("error report:", report[:400], file=sys.stderr)
    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    print("requests to the game server:", " ".join("%s:%s%s" % (c, n, "*" if f else "") for c, n, f in seen))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
