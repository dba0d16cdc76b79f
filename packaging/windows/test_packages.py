#!/usr/bin/env python3
"""The Windows packages as a user gets them: the zip's files, and the installer installed and
removed silently under Wine in a prefix of the test's own.

    test_packages.py --setup EXE --zip ZIP --version X.Y.Z --normq EXE --normq-cli EXE
                     --source-dir DIR
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

NAME = "正規分位点 normq"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\normq"
INSTALL_DIR = r"C:\Program Files\normq"

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what, flush=True)
    return ok


def check_zip(path, args):
    """The zip holds exactly the two programs and the two texts, the texts with CR LF."""
    with open(os.path.join(args.source_dir, "LICENSE"), "rb") as f:
        licence = f.read()
    with open(os.path.join(args.source_dir, "packaging", "windows", "README.txt"), "rb") as f:
        readme = f.read()
    with open(args.normq, "rb") as f:
        normq = f.read()
    with open(args.normq_cli, "rb") as f:
        normq_cli = f.read()
    expected = {
        "LICENSE.txt": licence,
        "README.txt": readme,
        "normq-cli.exe": normq_cli,
        "normq.exe": normq,
    }
    with zipfile.ZipFile(path) as archive:
        check(archive.testzip() is None, "the zip's checksums")
        names = archive.namelist()
        check(names == sorted(expected), f"the zip's entries, sorted: {names}")
        contents = {name: archive.read(name) for name in names}
        dates = {info.date_time for info in archive.infolist()}
    for name, data in expected.items():
        packed = contents.get(name, b"")
        if name.endswith(".txt"):
            check(b"\n" not in packed.replace(b"\r\n", b""), f"{name}'s lines end in CR LF")
            packed = packed.replace(b"\r\n", b"\n")
        check(packed == data, f"{name} in the zip as built")
    check(len(dates) == 1, f"one date for every entry, not {sorted(dates)}")
    return contents


class Wine:
    """Runs Windows programs in a prefix of its own, thrown away at the end."""

    def __init__(self):
        self.prefix = tempfile.mkdtemp(prefix="normq-package-wine.")
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": self.prefix,
            "WINEARCH": "win64",
            "WINEDEBUG": "-all",
            # No menu entries in the user's desktop for the shortcut the installer makes, and no
            # offer to install Mono or Gecko while the prefix is set up.
            "WINEDLLOVERRIDES": "winemenubuilder.exe,mscoree,mshtml=d",
        })
        # Silent installs open no window; without a display none can appear by mistake.
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wineserver = shutil.which("wineserver") or "/usr/lib/wine/wineserver"

    def run(self, *argv, timeout=180):
        return subprocess.run(["wine", *argv], env=self.env, capture_output=True,
                              timeout=timeout)

    def wait(self):
        """Waits until every program in the prefix has ended."""
        subprocess.run([self.wineserver, "-w"], env=self.env, timeout=180, check=False)

    def path(self, windows_path):
        drive, rest = windows_path.split(":", 1)
        assert drive.upper() == "C"
        return os.path.join(self.prefix, "drive_c", *rest.strip("\\").split("\\"))

    def registry_key(self, key):
        """The key's values as {name: str or int}, or None when the key is absent."""
        out = os.path.join(self.prefix, "drive_c", "key.reg")
        if self.run("reg", "export", key, self.windows_path(out), "/y").returncode != 0:
            return None
        with open(out, "rb") as f:
            text = f.read().decode("utf-16")
        os.remove(out)
        values = {}
        for line in text.splitlines():
            if not line.startswith('"'):
                continue
            name, _, value = line.partition("=")
            name = name[1:-1]
            if value.startswith("dword:"):
                values[name] = int(value[len("dword:"):], 16)
            else:
                values[name] = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        return values

    def windows_path(self, unix_path):
        rel = os.path.relpath(unix_path, os.path.join(self.prefix, "drive_c"))
        return "C:\\" + rel.replace("/", "\\")

    def close(self):
        subprocess.run([self.wineserver, "-k"], env=self.env, check=False)
        shutil.rmtree(self.prefix, ignore_errors=True)


def check_installer(setup, version, zipped):
    wine = Wine()
    try:
        result = wine.run(setup, "/S")
        if not check(result.returncode == 0, f"setup /S exits with 0, not {result.returncode}"):
            return
        wine.wait()

        install_dir = wine.path(INSTALL_DIR)
        installed = sorted(os.listdir(install_dir)) if os.path.isdir(install_dir) else []
        check(installed == sorted([*zipped, "uninstall.exe"]),
              f"installed in {INSTALL_DIR}: {installed}")
        for name, data in zipped.items():
            path = os.path.join(install_dir, name)
            if os.path.exists(path):
                with open(path, "rb") as f:
                    check(f.read() == data, f"{name} installed as packed")

        shortcut = wine.path(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs"
                             f"\\{NAME}.lnk")
        if check(os.path.isfile(shortcut), f"the Start-menu entry {shortcut}"):
            with open(shortcut, "rb") as f:
                link = f.read()
            target = INSTALL_DIR + r"\normq.exe"
            check(target.encode("utf-16-le") in link or target.encode("ascii") in link,
                  f"the Start-menu entry starts {target}")

        values = wine.registry_key(UNINSTALL_KEY)
        if not check(values is not None, f"the key {UNINSTALL_KEY}"):
            return
        size = values.pop("EstimatedSize", None)
        packed_kib = sum(len(data) for data in zipped.values()) / 1024
        # makensis counts each file in whole KiB, rounded up.
        check(isinstance(size, int) and packed_kib <= size <= packed_kib + len(zipped),
              f"EstimatedSize {size} KiB for {packed_kib:.1f} KiB of files")
        uninstaller = INSTALL_DIR + r"\uninstall.exe"
        expected = {
            "DisplayName": NAME,
            "DisplayVersion": version,
            "Publisher": "The normq developers",
            "DisplayIcon": INSTALL_DIR + r"\normq.exe",
            "InstallLocation": INSTALL_DIR,
            "UninstallString": f'"{uninstaller}"',
            "QuietUninstallString": f'"{uninstaller}" /S',
            "NoModify": 1,
            "NoRepair": 1,
        }
        check(values == expected, f"the uninstall key's values: {values}")

        cli = wine.run(INSTALL_DIR + r"\normq-cli.exe", "0.975")
        check(cli.returncode == 0 and cli.stdout == b"1.95996398\n",
              f"the installed normq-cli answers 0.975: {cli.returncode} {cli.stdout!r} "
              f"{cli.stderr!r}")

        # A file of the user's own in the folder, which the uninstaller must leave alone.
        with open(os.path.join(install_dir, "notes.txt"), "wb") as f:
            f.write(b"mine\r\n")
        # As Apps & features runs it: the uninstaller copies itself to the temporary folder,
        # starts the copy and returns, so wait for the prefix's programs to end. (_?= would
        # wait, but keeps the uninstaller and its folder, which this checks are removed.)
        program, _, options = values.get("QuietUninstallString", "").partition('" ')
        result = wine.run(program.strip('"'), options)
        check(result.returncode == 0, f"uninstall /S exits with 0, not {result.returncode}")
        wine.wait()
        left = sorted(os.listdir(install_dir)) if os.path.isdir(install_dir) else []
        check(left == ["notes.txt"], f"only the user's file left in {INSTALL_DIR}: {left}")
        check(not os.path.exists(shortcut), "the Start-menu entry removed")
        check(wine.registry_key(UNINSTALL_KEY) is None, "the uninstall key removed")
    finally:
        wine.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("--setup", "--zip", "--version", "--normq", "--normq-cli", "--source-dir"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    zipped = check_zip(args.zip, args)
    check_installer(os.path.abspath(args.setup), args.version, zipped)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("the zip and the installer are as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
