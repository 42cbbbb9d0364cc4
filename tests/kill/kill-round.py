#!/usr/bin/env python3
"""Kills two clients and the stand-in at seeded moments of what two players do to each other.

Each round plays one kind of scenario (a mail and its answer; a friendly room made, entered by its
code and started; a clan founded while another is run, its member promoted, demoted and sent
away) by two real clients against the stand-in program on a state folder of the round. While they play, the round watches the file that
the scenario changes (the mail, the clans, the players' store) and, at a seeded moment after a
seeded number of its writes, kills the three processes with SIGKILL in a seeded order. Then the
stand-in starts again on the same folder, which reads every store back, and the round checks:

- every file that the stand-in and the clients keep parses, and the start set nothing aside;
- every mail is whole: all its fields, an id of its own, both sides known players or robots;
- every clan agrees with the players: one founder, known ranks, each player in one clan at most,
  every member a player of the store or a scripted member.

Usage: kill-round.py --standin PROGRAM --driver PROGRAM --scenarios FOLDER --seed N --rounds R
"""
import argparse
import json
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

# Each kind: the scripts its two clients play, the file of the state folder whose writes the kill
# follows, and how many writes of it a whole play makes (counted once), among which the round
# picks the one after which it kills.
KINDS = [
    ("mail", ["together/mail-thread/anne.drive", "together/mail-thread/basile.drive"], "mail.json", 8),
    ("friendly", ["together/friendly-code/anne.drive", "together/friendly-code/bruno.drive"], "store.json", 27),
    ("clan", ["clans-found.drive", "clans-ranks.drive"], "clans.json", 9),
]
STANDIN_START_S = 120
PLAY_LIMIT_S = 300  # a round that meets none of its writes is killed at this point
POLL_S = 0.002
MAX_DELAY_S = 0.25
TEMPORARY = re.compile(r"^\..+\.[A-Za-z0-9]{6}$")  # what an atomic write leaves when killed
SCRIPTED_FIRST_ID = 900001  # the robots who write mail, then the scripted clan members
MAIL_FIELDS = ("id", "fromid", "toid", "title", "text", "priorid", "read", "sender_read", "removed_to", "removed_from")
RANKS = (0, 1, 2)
FOUNDER = 2


class RoundFailed(Exception):
    pass


def start_standin(program, state, log_path):
    log = open(log_path, "ab")
    child = subprocess.Popen([program, "--state", state], stdout=subprocess.PIPE, stderr=log)
    deadline = time.monotonic() + STANDIN_START_S
    line = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([child.stdout], [], [], 0.1)
        if not ready:
            if child.poll() is not None:
                break
            continue
        c = os.read(child.stdout.fileno(), 1)
        if not c:
            break
        if c != b"\n":
            line += c
            continue
        log.write(line + b"\n")
        if line.startswith(b"params "):
            return child, log
        line = b""
    child.kill()
    child.wait()
    raise RoundFailed("the stand-in did not start on " + state + "; its log is " + log_path)


def drain(child, log):
    """What the stand-in said since the last look, kept in its log."""
    said = b""
    while True:
        ready, _, _ = select.select([child.stdout], [], [], 0)
        if not ready:
            return said
        chunk = os.read(child.stdout.fileno(), 65536)
        if not chunk:
            return said
        said += chunk
        log.write(chunk)


def stamp(path):
    try:
        st = os.stat(path)
        return (st.st_mtime_ns, st.st_ino, st.st_size)
    except FileNotFoundError:
        return None


def play_and_kill(args, rng, folder, scripts, watched, writes):
    state = os.path.join(folder, "standin")
    standin, log = start_standin(args.standin, state, os.path.join(folder, "standin.log"))
    clients = []
    for n, script in enumerate(os.path.join(args.scenarios, s) for s in scripts):
        out = open(os.path.join(folder, "client-%d.log" % (n + 1)), "wb")
        clients.append(subprocess.Popen(
            [args.driver, "--server", state, "--home", os.path.join(folder, "client-%d" % (n + 1)), script],
            stdout=out, stderr=subprocess.STDOUT))
    writes_before = rng.randint(1, writes)
    delay = rng.uniform(0, MAX_DELAY_S)
    target = os.path.join(state, watched)
    last = stamp(target)
    seen = 0
    deadline = time.monotonic() + PLAY_LIMIT_S
    while seen < writes_before and time.monotonic() < deadline:
        if all(c.poll() is not None for c in clients):
            break  # the scenario ended before that many writes: kill what is left now
        now = stamp(target)
        if now != last:
            seen += 1
            last = now
        drain(standin, log)
        time.sleep(POLL_S)
    time.sleep(delay)
    victims = [standin] + clients
    rng.shuffle(victims)
    for victim in victims:
        if victim.poll() is None:
            victim.send_signal(signal.SIGKILL)
        time.sleep(rng.uniform(0, 0.01))
    for victim in victims:
        victim.wait()
    drain(standin, log)
    log.close()
    return "after %d of its writes and %.0f ms" % (seen, delay * 1000)


def read_json(path):
    try:
        with open(path, "rb") as f:
            return json.loads(f.read().decode("utf-8"))
    except (ValueError, UnicodeDecodeError) as e:
        raise RoundFailed("%s does not parse: %s" % (path, e))


def check_files(folder):
    """Every file kept parses: JSON and XML by their readers; the rest (keys, the client's sealed
    records, whose own kill test opens them) must at least not be empty."""
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            if TEMPORARY.match(name) or name.endswith(".log") or os.path.islink(path):
                continue
            if ".damaged" in name:
                raise RoundFailed("the restart set a damaged file aside: " + path)
            if name.endswith(".json"):
                read_json(path)
            elif name.endswith(".xml"):
                try:
                    ElementTree.parse(path)
                except ElementTree.ParseError as e:
                    raise RoundFailed("%s does not parse: %s" % (path, e))
            elif os.path.getsize(path) == 0:
                raise RoundFailed(path + " is empty")


def check_mail(state, players):
    path = os.path.join(state, "mail.json")
    if not os.path.exists(path):
        return
    ids = set()
    for mail in read_json(path)["mails"]:
        missing = [f for f in MAIL_FIELDS if f not in mail]
        if missing:
            raise RoundFailed("a mail lacks %s: %s" % (missing, mail))
        if mail["id"] in ids:
            raise RoundFailed("two mails share the id %d" % mail["id"])
        ids.add(mail["id"])
        for side in ("fromid", "toid"):
            uid = mail[side]
            if uid != 0 and uid not in players and uid < SCRIPTED_FIRST_ID:
                raise RoundFailed("mail %d names %s %d, whom the store does not know" % (mail["id"], side, uid))


def check_clans(state, players):
    path = os.path.join(state, "clans.json")
    if not os.path.exists(path):
        return
    member_of = {}
    for clan in read_json(path)["clans"]:
        ranks = [m[1] for m in clan["members"]]
        if clan["members"] and ranks.count(FOUNDER) != 1:
            raise RoundFailed("clan %d has %d founders" % (clan["id"], ranks.count(FOUNDER)))
        for uid, rank, *_ in clan["members"]:
            if rank not in RANKS:
                raise RoundFailed("clan %d gives %d the rank %s" % (clan["id"], uid, rank))
            if uid not in players and uid < SCRIPTED_FIRST_ID:
                raise RoundFailed("clan %d counts %d, whom the store does not know" % (clan["id"], uid))
            if uid in member_of:
                raise RoundFailed("%d belongs to clans %d and %d" % (uid, member_of[uid], clan["id"]))
            member_of[uid] = clan["id"]


def one_round(args, rng, number):
    kind, scripts, watched, writes = KINDS[number % len(KINDS)] if args.kind is None else next(
        k for k in KINDS if k[0] == args.kind)
    folder = tempfile.mkdtemp(prefix="velmora-kill-")
    try:
        moment = play_and_kill(args, rng, folder, scripts, watched, writes)
        state = os.path.join(folder, "standin")
        standin, log = start_standin(args.standin, state, os.path.join(folder, "standin-again.log"))
        standin.send_signal(signal.SIGTERM)
        standin.wait()
        log.close()
        with open(os.path.join(folder, "standin-again.log"), "rb") as f:
            said = f.read().decode("utf-8", "replace")
        if "damaged" in said:
            raise RoundFailed("the restart found a damaged store: " + said)
        check_files(folder)
        players = {p["id"] for p in read_json(os.path.join(state, "store.json"))["players"]}
        check_mail(state, players)
        check_clans(state, players)
        print("round %d: %s killed %s; every store reads back whole" % (number, kind, moment), flush=True)
    except RoundFailed as e:
        print("round %d (%s): %s; kept in %s" % (number, kind, e, folder), flush=True)
        return False
    shutil.rmtree(folder, ignore_errors=True)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--standin", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--scenarios", required=True, help="the folder of the scenario scripts")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--kind", choices=[k[0] for k in KINDS], help="play only this scenario")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    failed = sum(not one_round(args, rng, n) for n in range(args.rounds))
    if failed:
        print("%d of %d rounds left a store damaged or half written" % (failed, args.rounds))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
