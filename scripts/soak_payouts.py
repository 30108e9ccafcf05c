#!/usr/bin/env python3
"""Pay-out soak: kills the game with SIGKILL at random moments while it pays out coins, and
counts how many acknowledged pay-outs were lost (the target is none).

Each round starts the game headless on one data folder with an automation script that pays a
level's bonus again and again (each pay-out is followed by an `echo paid N` line, printed only
once the pay-out has returned), kills it after a random delay, and then reads "Currency" with
`offroad prefs get`. Every pay-out acknowledged before the kill must be in the balance; the
one in flight at the kill may or may not be.

  scripts/soak_payouts.py [--kills 200] [--build build] [--seed 1] [--keep]
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

PAYOUT = 150  # GamePlayBonus 100 + Completed 50, paid by an off-road level's success


def soak_script(payouts):
    lines = [
        "set-pref int SelectedModeIndex 2",
        "set-pref int SelectedLevelIndex1 0",
        "set-pref int SelectedEnvIndex 0",
        "set-pref int ControlSelected 1",
    ]
    for n in range(1, payouts + 1):
        lines += [
            "load-scene Offroad",  # a fresh level pays again
            "set-pref int GamePlayBonus 100",
            "set-pref int Completed 50",
            "call GameManager.OnSuccess",
            f'echo "paid {n}"',
        ]
    return "\n".join(lines) + "\n"


def read_currency(offroad, data_dir):
    result = subprocess.run([offroad, "prefs", "--data-dir", data_dir, "get", "--raw", "Currency"],
                            capture_output=True, text=True)
    if result.returncode != 0:
        return 0  # absent before the first pay-out
    return int(result.stdout.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--build", default="build", help="build folder holding the offroad executable")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-delay", type=float, default=1.5, help="longest wait before a kill, seconds")
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    args = parser.parse_args()

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    offroad = os.path.join(root, args.build, "offroad")
    if not os.access(offroad, os.X_OK):
        sys.exit(f"soak: no game at {offroad} (build it first)")
    work = tempfile.mkdtemp(prefix="offroad-soak-")
    data_dir = os.path.join(work, "data")
    script = os.path.join(work, "payouts.script")
    with open(script, "w") as f:
        f.write(soak_script(400))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    rng = random.Random(args.seed)

    expected = 0  # every acknowledged pay-out so far
    lost = acknowledged = in_flight_landed = kills = 0
    started = time.monotonic()
    for round_number in range(args.kills):
        game = subprocess.Popen([offroad, "--headless", "--data-dir", data_dir, "--script", script],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True)
        acked = [0]

        def watch():
            for line in game.stdout:
                if line.startswith("paid "):
                    acked[0] = int(line.split()[1])

        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()
        time.sleep(rng.uniform(0.05, args.max_delay))
        if game.poll() is None:
            game.send_signal(signal.SIGKILL)
            kills += 1
        game.wait()
        watcher.join(5)
        acknowledged += acked[0]
        expected += acked[0] * PAYOUT
        balance = read_currency(offroad, data_dir)
        if balance < expected:
            lost += (expected - balance + PAYOUT - 1) // PAYOUT
            print(f"round {round_number}: balance {balance} but {expected} was acknowledged", flush=True)
        # The pay-out in flight at the kill may have landed: it counts from now on.
        if balance >= expected + PAYOUT:
            in_flight_landed += (balance - expected) // PAYOUT
        expected = max(expected, balance)
        if (round_number + 1) % 25 == 0:
            print(f"{round_number + 1} rounds: {acknowledged} acknowledged pay-outs, {lost} lost", flush=True)

    elapsed = time.monotonic() - started
    print(f"soak: {kills} SIGKILLs in {elapsed:.0f} s; {acknowledged} acknowledged pay-outs, "
          f"{lost} lost; {in_flight_landed} in flight at a kill and kept; final balance {read_currency(offroad, data_dir)}")
    if args.keep:
        print(f"data folder: {data_dir}")
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
