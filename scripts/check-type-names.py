#!/usr/bin/env python3
"""Two headers must not define a type of the same name in the same namespace:
the program links both, and objects built against one layout run code built
against the other (a crash far from either file)."""
import collections
import re
import subprocess
import sys

files = subprocess.check_output(["git", "ls-files", "src/*.h", "tests/support/*.h"], text=True).split()
definitions = collections.defaultdict(set)
for path in files:
    text = open(path, encoding="utf-8", errors="replace").read()
    namespace = re.search(r"^namespace\s+([\w:]+)\s*\{", text, re.M)
    scope = namespace.group(1) if namespace else ""
    # Only types at the top level of the file's namespace (no indentation).
    for match in re.finditer(r"^(?:struct|class|enum class|enum)\s+(\w+)\s*(?:final\s*)?(?::(?!:)|\{)", text, re.M):
        definitions[(scope, match.group(1))].add(path)

clashes = {key: paths for key, paths in definitions.items() if len(paths) > 1}
for (scope, name), paths in sorted(clashes.items()):
    print(f"{scope}::{name} is defined in " + " and ".join(sorted(paths)))
sys.exit(1 if clashes else 0)
