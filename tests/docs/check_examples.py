#!/usr/bin/env python3
"""Runs every example of the documents and compares what it prints, so that none can drift.

An example is a shell session: a line "$ COMMAND" that runs normq-cli, then the lines that the
command prints on standard output; a command's exit status is 0 unless the example prints it
itself (normq-cli 1.5; echo $?). Examples are marked where they stand:

  README.md,    a fenced code block right after the line <!-- example -->;
  docs/*.md
  manual pages  a .EX/.EE block right after the line .\\" example (man/*.1.in and the sections
                in man/*.man), read with roff's escapes \\- \\e \\& \\(dq \\(aq;
  --help        the indented lines after the line "Examples:" of normq-cli --help.

A block in README.md, docs/*.md or the manual pages that shows a "$ ... normq-cli" session
without the mark fails, as does README.md, a manual page (*.1.in) or --help without any example,
so that a new example cannot go unchecked and a changed mark cannot drop them all; a document of
docs/ may have none. Commands run in bash in a directory of their own where
both normq-cli and build/bin/normq-cli name the program under test, with LC_ALL=C.UTF-8 unless
they set a locale themselves.

The help of normq-cli.exe shows cmd sessions instead: a line "C:\\> COMMAND", where COMMAND is
normq-cli with plain arguments or "echo %ERRORLEVEL%" (the status of the command before); they are
run through NORMQ_CLI, the program under Wine, and any other command fails.

Usage: check_examples.py NORMQ_CLI README.md MAN_DIR   (docs/ is the one beside README.md)
       check_examples.py --windows-help NORMQ_CLI
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROFF_ESCAPES = [("\\-", "-"), ("\\(dq", '"'), ("\\(aq", "'"), ("\\&", ""), ("\\e", "\\")]


class Example:
    def __init__(self, where, command):
        self.where, self.command, self.output = where, command, []


def sessions(lines, where):
    """The examples of one block's lines, each line with its (document, line number)."""
    examples = []
    for number, line in lines:
        if line.startswith("$ "):
            examples.append(Example("%s:%d" % (where, number), line[2:]))
        elif examples:
            examples[-1].output.append(line)
        else:
            raise ValueError("%s:%d: an example block must begin with a $ line" % (where, number))
    return examples


def is_session(lines):
    return any(line.startswith("$ ") and "normq-cli" in line for _, line in lines)


class Marking:
    """How a document marks its examples and holds their lines."""

    def __init__(self, mark, opens, closes, unescape=lambda line: line):
        self.mark, self.opens, self.closes, self.unescape = mark, opens, closes, unescape


def unescape_roff(line):
    for escape, plain in ROFF_ESCAPES:
        line = line.replace(escape, plain)
    return line


MARKDOWN = Marking(r"\s*<!--\s*example\s*-->\s*", lambda line: line.startswith("```"),
                   lambda line: line.startswith("```"))
ROFF = Marking(r'\.\\"\s*example\s*', lambda line: line.strip() == ".EX",
               lambda line: line.strip() == ".EE", unescape_roff)


def marked_examples(path, marking):
    """The examples of every marked block; a session in an unmarked block is an error."""
    lines = path.read_text(encoding="utf-8").split("\n")
    examples, i, marked = [], 0, False
    while i < len(lines):
        line = lines[i]
        if re.fullmatch(marking.mark, line):
            marked = True
        elif marking.opens(line):
            end = next(j for j in range(i + 1, len(lines)) if marking.closes(lines[j]))
            block = [(j + 1, marking.unescape(lines[j])) for j in range(i + 1, end)]
            if marked:
                examples += sessions(block, path.name)
            elif is_session(block):
                raise ValueError("%s:%d: a session without the example mark before it"
                                 % (path.name, i + 1))
            marked, i = False, end
        elif line.strip() and marked:
            raise ValueError("%s:%d: the example mark is not right before a block"
                             % (path.name, i + 1))
        i += 1
    return examples


def help_block(cli, env):
    """The lines of the help's examples, each with its line number."""
    text = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True,
                          env=env).stdout
    lines = text.split("\n")
    start = lines.index("Examples:") + 1
    block = []
    for number, line in enumerate(lines[start:], start + 1):
        if not line.startswith("  "):
            break
        block.append((number, line[2:]))
    return block


def help_examples(cli):
    block = help_block(cli, {"PATH": os.environ["PATH"], "LC_ALL": "C.UTF-8"})
    return sessions(block, "normq-cli --help")


CMD_PROMPT = "C:\\> "
ERRORLEVEL = "echo %ERRORLEVEL%"


def check_windows_help(cli):
    """Runs the cmd sessions of normq-cli.exe's help through `cli`; returns the failures."""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    block = help_block(cli, env)
    failures, status, total = [], None, 0
    examples = []
    for number, line in block:
        if line.startswith(CMD_PROMPT):
            examples.append(Example("normq-cli.exe --help:%d" % number, line[len(CMD_PROMPT):]))
        elif examples:
            examples[-1].output.append(line)
        else:
            return ["normq-cli.exe --help:%d: the examples must begin with a prompt" % number], 0
    for example in examples:
        total += 1
        words = example.command.split()
        if example.command == ERRORLEVEL:
            output = [] if status is None else [str(status)]
        elif words and words[0] == "normq-cli" and not re.search(r'[&|<>^%"]', example.command):
            done = subprocess.run([cli] + words[1:], env=env, capture_output=True, timeout=120)
            status = done.returncode
            output = done.stdout.decode("utf-8").split("\n")
            if output[-1] == "":
                output.pop()
        else:
            failures.append("%s: a command that this check does not run: %s"
                            % (example.where, example.command))
            continue
        if output != example.output:
            failures.append("%s: %s%s\n  expected: %r\n  got:      %r"
                            % (example.where, CMD_PROMPT, example.command, example.output, output))
    if not examples:
        failures.append("normq-cli.exe --help: no example found")
    if not any(example.command == ERRORLEVEL for example in examples):
        failures.append("normq-cli.exe --help: no example shows the status with %ERRORLEVEL%")
    return failures, total


def run(example, cli):
    with tempfile.TemporaryDirectory() as work:
        (Path(work) / "build").mkdir()
        (Path(work) / "build" / "bin").symlink_to(Path(cli).resolve().parent)
        env = {"PATH": "%s:/usr/bin:/bin" % Path(cli).resolve().parent, "LC_ALL": "C.UTF-8"}
        done = subprocess.run(["bash", "-c", example.command], cwd=work, env=env,
                              capture_output=True, timeout=60)
    output = done.stdout.decode("utf-8").split("\n")
    if output[-1] == "":
        output.pop()
    if output != example.output or done.returncode != 0:
        return ("%s: $ %s\n  expected: %r\n  got:      %r, status %d%s"
                % (example.where, example.command, example.output, output, done.returncode,
                   "\n  " + done.stderr.decode("utf-8", "replace").strip()
                   if done.stderr else ""))
    return None


def main():
    if sys.argv[1] == "--windows-help":
        failures, total = check_windows_help(sys.argv[2])
        for failure in failures:
            print(failure)
        print("examples: %d run, %d failed" % (total, len(failures)))
        return 1 if failures else 0
    cli, readme, man_dir = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    try:
        documents = [(readme.name, marked_examples(readme, MARKDOWN))]
        for document in sorted((readme.parent / "docs").glob("*.md")):
            documents.append(("docs/" + document.name, marked_examples(document, MARKDOWN)))
        for page in sorted(man_dir.glob("*.1.in")) + sorted(man_dir.glob("*.man")):
            documents.append((page.name, marked_examples(page, ROFF)))
        documents.append(("normq-cli --help", help_examples(cli)))
    except (ValueError, StopIteration) as problem:  # a mark or block that cannot be read
        print("check_examples: %s" % (problem or "a block that never ends"))
        return 1

    failures, total = [], 0
    for name, examples in documents:
        # The shared sections (*.man) and the documents of docs/ may hold examples; the README,
        # each manual page and the help must.
        if not examples and not name.endswith(".man") and not name.startswith("docs/"):
            failures.append("%s: no marked example found" % name)
        for example in examples:
            total += 1
            failure = run(example, cli)
            if failure:
                failures.append(failure)
        print("%s: %d examples" % (name, len(examples)))
    for failure in failures:
        print(failure)
    print("examples: %d run, %d failed" % (total, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
