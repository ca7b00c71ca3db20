#!/usr/bin/env python3
"""Sizes in src/: files longer than 600 lines and functions longer than 80 lines.

Prints the longest file and the longest function, then every one over its limit; exits 1 when
there is one. Functions are found by their braces: a '{' after a ')' (and not opening a class,
namespace, enum, initialiser list or lambda inside another function) starts one; it runs to the
matching '}'. Comments and string literals are blanked first.
"""
import pathlib
import re
import sys

FILE_LIMIT = 600
FUNCTION_LIMIT = 80


def blank(text):
    # Comments, string and character literals become spaces; newlines stay so lines count true.
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return pattern.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def functions(text):
    code = blank(text)
    stack = []  # per open brace: True when it opens a function body
    head_start = 0  # where the text before the next brace begins
    for i, c in enumerate(code):
        if c in ';}':
            if c == '}' and stack:
                opened = stack.pop()
                if opened is not None and opened is not True:
                    start = opened
                    yield code.count('\n', 0, start) + 1, code.count('\n', 0, i) + 1
            head_start = i + 1
        elif c == '{':
            head = code[head_start:i]
            inside_function = any(s is not None for s in stack)
            is_function = (not inside_function and ')' in head
                           and not re.search(r'\b(namespace|class|struct|enum|union)\b[^()]*$', head)
                           and not re.search(r'=\s*$', head))
            stack.append(i if is_function else None)
            head_start = i + 1


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else 'src')
    over = []
    longest_file = (0, '')
    longest_function = (0, '')
    for path in sorted(root.rglob('*')):
        if path.suffix not in ('.cpp', '.h', '.cc', '.ui') or not path.is_file():
            continue
        text = path.read_text(encoding='utf-8', errors='replace')
        lines = text.count('\n')
        longest_file = max(longest_file, (lines, str(path)))
        if lines > FILE_LIMIT:
            over.append(f'{path}: {lines} lines (file limit {FILE_LIMIT})')
        if path.suffix == '.ui':
            continue
        for first, last in functions(text):
            length = last - first + 1
            longest_function = max(longest_function, (length, f'{path}:{first}'))
            if length > FUNCTION_LIMIT:
                over.append(f'{path}:{first}: function of {length} lines (limit {FUNCTION_LIMIT})')
    print(f'longest file: {longest_file[1]} ({longest_file[0]} lines)')
    print(f'longest function: {longest_function[1]} ({longest_function[0]} lines)')
    for line in over:
        print(line)
    return 1 if over else 0


if __name__ == '__main__':
    sys.exit(main())
