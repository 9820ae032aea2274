"""Compares the `memory` sections of the round_NNN.json dumps that a script written by
make_rounds.py leaves, and prints each round's figures and the growth per round.

    python3 check_rounds.py FOLDER [FROM]

Fails when, between round FROM (default 5) and the last round, an engine count (objects,
textures, listeners, timers, ...) differs: every round ends at the home screen in the same
state, so the counts must come back to the same values. The heap handed out may grow by what
the run's own records keep per round (a photo's album entry and alert), well under
HEAP_PER_ROUND; the resident memory may wander by RESIDENT_SLACK, not by more. A build whose
allocator is not the C library's (the sanitizers', which report no heap and keep freed blocks
in quarantine) is checked on the counts alone."""
import glob
import json
import os
import sys

COUNTS = ("objects", "autoreleased", "textures", "spriteFrames", "armatureFiles", "listeners",
          "updates", "timers", "pausedTargets", "actions", "actionTargets")
HEAP_PER_ROUND_KIB = 4
RESIDENT_SLACK_KIB = 12 * 1024


def read_rounds(folder):
    """The memory section of every round's dump, by round number."""
    rounds = {}
    for path in glob.glob(os.path.join(folder, "round_*.json")):
        number = int(os.path.basename(path)[len("round_"):-len(".json")])
        with open(path, encoding="utf-8") as dump:
            rounds[number] = json.load(dump)["memory"]
    return rounds


def slope(first, last, key):
    """Growth of `key` per round from `first` to `last`, each a (round, memory) pair."""
    return (last[1][key] - first[1][key]) / (last[0] - first[0])


def problems(first, last):
    found = [f"{key}: {first[1][key]} after round {first[0]}, {last[1][key]} after round {last[0]}"
             for key in COUNTS if first[1][key] != last[1][key]]
    if not first[1]["heapUsedKiB"]:
        print("the heap is not the C library's: memory figures not checked")
        return found
    heap = slope(first, last, "heapUsedKiB")
    if heap > HEAP_PER_ROUND_KIB:
        found.append(f"the heap grew by {heap:.1f} KiB a round (at most {HEAP_PER_ROUND_KIB})")
    resident = last[1]["residentKiB"] - first[1]["residentKiB"]
    if resident > RESIDENT_SLACK_KIB:
        found.append(f"the resident memory grew by {resident} KiB (at most {RESIDENT_SLACK_KIB})")
    return found


def main(folder, start):
    rounds = read_rounds(folder)
    if start not in rounds or max(rounds, default=0) <= start:
        print(f"{folder}: no dumps of round {start} and a later round")
        return 1
    # Every round of a short run; about twenty lines of a long one.
    step = max(1, len(rounds) // 20)
    for number in sorted(rounds)[::step]:
        memory = rounds[number]
        print(f"round {number}: resident {memory['residentKiB']} KiB, heap {memory['heapUsedKiB']}"
              f" KiB, objects {memory['objects']}, textures {memory['textures']}")
    first = (start, rounds[start])
    last = (max(rounds), rounds[max(rounds)])
    print(f"from round {first[0]} to {last[0]}: resident {slope(first, last, 'residentKiB'):+.1f}"
          f" KiB a round, heap {slope(first, last, 'heapUsedKiB'):+.2f} KiB a round")
    found = problems(first, last)
    for problem in found:
        print(f"GROWTH: {problem}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5))
