#!/usr/bin/env python3
"""The Windows packages as a user gets them: the zip's files, and the installer installed and
removed silently under Wine in a prefix of the test's own.

    test_packages.py --setup EXE --zip ZIP --version X.Y.Z --normq EXE --normq-cli EXE
                     --source-dir DIR
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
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


def resource(exe_path, kind):
    """The raw resource of that type and id 1, through wrestool (icoutils)."""
    return subprocess.run(["wrestool", "--extract", "--raw", f"--type={kind}", "--name=1",
                           exe_path], capture_output=True, check=True).stdout


def version_info(data):
    """A VS_VERSIONINFO resource's file version, as "a.b.c.d", and its strings."""

    def block(offset):
        length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
        end = data.index(b"\0\0", offset + 6)
        while (end - offset) % 2:
            end = data.index(b"\0\0", end + 1)
        key = data[offset + 6:end].decode("utf-16-le")
        position = (end + 2 + 3) & ~3
        size = value_length * 2 if is_text else value_length
        value = data[position:position + size]
        value = value.decode("utf-16-le").rstrip("\0") if is_text else value
        position = (position + size + 3) & ~3
        children = []
        while position < offset + length:
            children.append(block(position))
            position = (position + children[-1][3] + 3) & ~3
        return key, value, children, length

    key, fixed, children, _ = block(0)
    assert key == "VS_VERSION_INFO", key
    # VS_FIXEDFILEINFO: signature, structure version, then the file version's two halves.
    signature, _, high, low = struct.unpack_from("<IIII", fixed)
    assert signature == 0xFEEF04BD, hex(signature)
    file_version = f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"
    return file_version, {name: value
            for child, _, tables, _ in children if child == "StringFileInfo"
            for _, _, strings, _ in tables
            for name, value, _, _ in strings}


def check_resources(zipped, version, copyright_line):
    """Each program carries the version, the icon and the manifest that Windows reads."""
    descriptions = {
        "normq.exe": "正規分位点 normq",
        "normq-cli.exe": "normq-cli: quantiles of the standard normal distribution",
    }
    with tempfile.TemporaryDirectory() as directory:
        for name, description in descriptions.items():
            exe_path = os.path.join(directory, name)
            with open(exe_path, "wb") as f:
                f.write(zipped[name])
            file_version, strings = version_info(resource(exe_path, 16))
            check(file_version == version + ".0", f"{name}'s file version {file_version}")
            check(strings == {
                "CompanyName": "The normq developers",
                "FileDescription": description,
                "FileVersion": version,
                "InternalName": name[:-len(".exe")],
                "LegalCopyright": copyright_line,
                "OriginalFilename": name,
                "ProductName": "normq",
                "ProductVersion": version,
            }, f"{name}'s version strings: {strings}")

            group = resource(exe_path, 14)
            count = struct.unpack_from("<H", group, 4)[0]
            sizes = sorted(group[6 + 14 * i] or 256 for i in range(count))
            check(sizes == [16, 24, 32, 48, 64, 256], f"{name}'s icon sizes: {sizes}")

            # Windows refuses to start a program whose manifest is not well-formed.
            manifest = ElementTree.fromstring(resource(exe_path, 24))
            found = {element.tag.rpartition("}")[2]: element for element in manifest.iter()}

            def text(tag):
                return found[tag].text.strip() if tag in found else None

            gui = name == "normq.exe"
            check(text("activeCodePage") == "UTF-8", f"{name}: UTF-8 as its code page")
            check("requestedExecutionLevel" in found and
                  found["requestedExecutionLevel"].get("level") == "asInvoker",
                  f"{name}: runs as its invoker")
            check(text("dpiAwareness") == ("PerMonitorV2, PerMonitor" if gui else None),
                  f"{name}: per-monitor DPI awareness only in the window")
            comctl = [element for element in manifest.iter()
                      if element.get("name") == "Microsoft.Windows.Common-Controls"]
            check(len(comctl) == (1 if gui else 0) and
                  all(element.get("version") == "6.0.0.0" for element in comctl),
                  f"{name}: Common Controls 6 only in the window")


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
        out = self.path(r"C:\key.reg")
        if self.run("reg", "export", key, r"C:\key.reg", "/y").returncode != 0:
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
    with open(os.path.join(args.source_dir, "LICENSE"), encoding="utf-8") as f:
        copyright_line = next(line.strip() for line in f if line.startswith("Copyright "))
    check_resources(zipped, args.version, copyright_line)
    check_installer(os.path.abspath(args.setup), args.version, zipped)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("the zip and the installer are as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
