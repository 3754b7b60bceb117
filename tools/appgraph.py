#!/usr/bin/env python3
"""The include graph of the program's folders under app/.

usage: appgraph.py [--root PATH] [--counts] [--check]

Prints one line per folder: "folder -> dep1, dep2", the folders whose headers it
includes (--counts adds how many includes each edge has). With --check it prints
each include against the allowed direction as "path:line: <from> includes
<header> of <to>", every cycle, and every folder the direction table does not
know, and exits with 1 if there was any. A header name held by several folders
is an error in both modes. --root is the repository (default: the one this
script is in).
"""

import argparse
import os
import re
import sys
from pathlib import Path

# Which folders' headers each folder may include. A folder under app/remotecfg other than
# the framework is a folder of pages and gets PAGES_RULE.
ANY = "*"
ALLOWED = {
    "core": [],
    "shell": ["core"],
    "liveview": ["shell", "core"],
    "playback": ["liveview", "shell", "core"],
    "devices": ["shell", "core"],
    "remotecfg/framework": ["liveview", "shell", "core"],
    "clientsettings": ["liveview", "shell", "core"],
    "logs": ["liveview", "shell", "core"],
    "emap": ["liveview", "shell", "core"],
    "main": [ANY],
}
PAGES_RULE = ["remotecfg/framework", "liveview", "shell", "core"]
# app/remotecfg holds folders, not sources.
PARENT_FOLDERS = {"remotecfg"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = {".h", ".cpp"}


def folder_of(app, path):
    """The folder a file under app/ belongs to; None for a file directly in app/."""
    parts = path.relative_to(app).parts
    if len(parts) < 2:
        return None
    if parts[0] in PARENT_FOLDERS and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def allowed_for(folder):
    """The folders a folder may include, or None when the table does not know it."""
    if folder in ALLOWED:
        return ALLOWED[folder]
    parent, _, child = folder.partition("/")
    if parent in PARENT_FOLDERS and child and child != "framework":
        return PAGES_RULE
    return None


def folder_rank(folder):
    """Sort key that lists folders from the bottom of the direction up."""
    order = list(ALLOWED)
    if folder in ALLOWED:
        return (order.index(folder), folder)
    if allowed_for(folder) is PAGES_RULE:
        return (order.index("remotecfg/framework") + 0.5, folder)
    return (len(order), folder)


class Include:
    def __init__(self, path, line, text, source, target):
        self.path = path
        self.line = line
        self.text = text
        self.source = source
        self.target = target

    def describe(self, root):
        where = os.path.relpath(self.path, root)
        return f"{where}:{self.line}: {self.source} includes {self.text} of {self.target}"


class AppGraph:
    def __init__(self, root):
        self.root = Path(root).resolve()
        self.app = self.root / "app"
        self.files = sorted(
            p for p in self.app.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES
        )
        self.folders = sorted(
            {f for f in map(self.folder, self.files) if f is not None}, key=folder_rank
        )
        self.headers = {}
        for path in self.files:
            if path.suffix == ".h":
                self.headers.setdefault(path.name, []).append(path)
        self.includes = []
        for path in self.files:
            self.includes.extend(self.scan(path))

    def folder(self, path):
        return folder_of(self.app, path)

    def ambiguous_headers(self):
        """Header names held by more than one folder, with their paths."""
        found = []
        for name, paths in sorted(self.headers.items()):
            if len({self.folder(p) for p in paths}) > 1:
                found.append((name, paths))
        return found

    def resolve(self, includer, text):
        """The file under app/ an include names, or None when it names none (generated and
        outside headers, ambiguous names)."""
        if Path(text).name.startswith("ui_"):
            return None
        # As the compiler looks: the includer's directory first, then the folders' include
        # paths, which are the folders themselves.
        local = includer.parent / text
        if local.is_file():
            return local.resolve()
        if "/" in text:
            for folder in self.folders:
                candidate = self.app / folder / text
                if candidate.is_file():
                    return candidate.resolve()
            return None
        paths = self.headers.get(text, [])
        if len({self.folder(p) for p in paths}) != 1:
            return None
        return paths[0]

    def scan(self, path):
        source = self.folder(path)
        if source is None:
            return []
        found = []
        with open(path, encoding="utf-8", errors="replace") as lines:
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target_path = self.resolve(path, match.group(1))
                if target_path is None or not target_path.is_relative_to(self.app):
                    continue
                target = self.folder(target_path)
                if target is not None and target != source:
                    found.append(Include(path, number, match.group(1), source, target))
        return found

    def edges(self):
        """{source: {target: [includes]}}"""
        graph = {folder: {} for folder in self.folders}
        for include in self.includes:
            graph[include.source].setdefault(include.target, []).append(include)
        return graph

    def against_direction(self):
        bad = []
        for include in self.includes:
            allowed = allowed_for(include.source)
            if allowed is None or ANY in allowed:
                continue
            if include.target not in allowed:
                bad.append(include)
        return bad

    def unknown_folders(self):
        return [f for f in self.folders if allowed_for(f) is None]

    def cycles(self):
        """One cycle per strongly connected group of folders, as a list of folders."""
        graph = {s: sorted(t, key=folder_rank) for s, t in self.edges().items()}
        index = {}
        low = {}
        stack = []
        on_stack = set()
        groups = []

        def connect(node):
            index[node] = low[node] = len(index)
            stack.append(node)
            on_stack.add(node)
            for nxt in graph[node]:
                if nxt not in index:
                    connect(nxt)
                    low[node] = min(low[node], low[nxt])
                elif nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if low[node] == index[node]:
                group = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.add(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(group)

        for node in graph:
            if node not in index:
                connect(node)
        return [self.cycle_in(graph, group) for group in groups]

    @staticmethod
    def cycle_in(graph, group):
        """The shortest way from the group's lowest folder back to itself."""
        start = min(group, key=folder_rank)
        previous = {}
        queue = [start]
        while queue:
            node = queue.pop(0)
            for nxt in graph[node]:
                if nxt == start:
                    path = [start, node]
                    while path[-1] != start:
                        path.append(previous[path[-1]])
                    return path[::-1]
                if nxt in group and nxt not in previous:
                    previous[nxt] = node
                    queue.append(nxt)
        return [start]


def print_graph(graph, counts):
    for source, targets in graph.edges().items():
        names = []
        for target in sorted(targets, key=folder_rank, reverse=True):
            names.append(f"{target} ({len(targets[target])})" if counts else target)
        print(f"{source} -> {', '.join(names)}".rstrip())


def check(graph):
    """Prints every problem; True when there was none."""
    problems = 0
    for folder in graph.unknown_folders():
        print(f"app/{folder}: folder {folder} is not in the direction table of tools/appgraph.py")
        problems += 1
    for include in graph.against_direction():
        print(include.describe(graph.root))
        problems += 1
    edges = graph.edges()
    for cycle in graph.cycles():
        print("cycle: " + " -> ".join(cycle))
        for source, target in zip(cycle, cycle[1:]):
            for include in edges[source][target]:
                print("  " + include.describe(graph.root))
        problems += 1
    return problems == 0


def main(argv=None):
    default_root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(
        description="The include graph of the program's folders under app/."
    )
    parser.add_argument("--root", default=default_root, help="the repository")
    parser.add_argument("--counts", action="store_true", help="the number of includes per edge")
    parser.add_argument("--check", action="store_true", help="fail on an include against the table")
    args = parser.parse_args(argv)

    root = Path(args.root)
    if not (root / "app").is_dir():
        print(f"{root}: no app/ folder", file=sys.stderr)
        return 2
    graph = AppGraph(root)

    ok = True
    for name, paths in graph.ambiguous_headers():
        where = ", ".join(os.path.relpath(p, graph.root) for p in paths)
        print(f"{name}: a header of this name is in several folders: {where}",
              file=sys.stdout if args.check else sys.stderr)
        ok = False
    if args.check:
        ok = check(graph) and ok
    else:
        print_graph(graph, args.counts)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
