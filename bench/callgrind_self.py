#!/usr/bin/python3
"""Sums callgrind's self cost (instructions) of the functions compiled from
the game's own sources, that is every function in the given executable
whose file lies outside bench/, and prints it per tick with the biggest.
   callgrind_self.py CALLGRIND_OUT EXECUTABLE TICKS"""
import collections
import re
import sys

NAME = re.compile(r"\((\d+)\)(?: (.*))?")


def self_costs(path):
    names = {"ob": {}, "fl": {}, "fn": {}}
    kind_of = {"ob": "ob", "cob": "ob", "fl": "fl", "fi": "fl", "fe": "fl", "cfi": "fl",
               "cfl": "fl", "fn": "fn", "cfn": "fn"}
    costs = collections.Counter()
    ob = fl = fn = None
    skip_call_cost = False
    with open(path) as data:
        for line in data:
            head, sep, value = line.rstrip("\n").partition("=")
            if sep and head in kind_of:
                match = NAME.match(value)
                if match:
                    table = names[kind_of[head]]
                    if match.group(2) is not None:
                        table[match.group(1)] = match.group(2)
                    value = table.get(match.group(1), value)
                if head == "ob":
                    ob = value
                elif head == "fl":
                    fl = value
                elif head == "fn":
                    fn = value
                continue
            if head == "calls" and sep:
                skip_call_cost = True  # the next cost line is the callee's
                continue
            if line[:1].isdigit() or line[:1] in "+-*":
                if skip_call_cost:
                    skip_call_cost = False
                    continue
                fields = line.split()
                if len(fields) > 1:
                    costs[(ob, fl, fn)] += int(fields[1])
    return costs


def main():
    path, executable, ticks = sys.argv[1], sys.argv[2], int(sys.argv[3])
    own = collections.Counter()
    for (ob, fl, fn), cost in self_costs(path).items():
        if ob == executable and "/bench/" not in (fl or ""):
            own[(fl, fn)] += cost
    total = sum(own.values())
    print("game's own code: %d instructions per tick (%d over %d ticks)"
          % (round(total / ticks), total, ticks))
    for (fl, fn), cost in own.most_common(6):
        print("  %8.0f  %s" % (cost / ticks, fn))


if __name__ == "__main__":
    main()
