"""The Windows packages as a user gets them: the zip's files, and the installer and the
uninstaller run silently under Wine in a prefix of the test's own: onto an empty machine and over
an older version, with normq running and without.

    test_packages.py --setup EXE --zip ZIP --version X.Y.Z --normq EXE --normq-cli EXE
                     --source-dir DIR --makensis PROGRAM
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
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
    """The zip holds exactly the two programs and the two texts, the texts with CR LF and
    README.txt, which holds Japanese, with UTF-8's byte-order mark for every Notepad."""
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
        if name == "README.txt":
            check(packed.startswith(b"\xef\xbb\xbf") and not data.startswith(b"\xef\xbb\xbf"),
                  f"README.txt begins with the byte-order mark: {packed[:4]!r}")
            packed = packed[3:]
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
        # Silent installs open no window; without a display none can appear by mistake. The
        # window that runs during an install gets a private X server of its own (start).
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.wineserver = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
        self.xvfb = None
        # The prefix made before any program runs: its first start leaves Wine's services
        # running, which would hold the streams of whatever program started them.
        subprocess.run(["wineboot", "--init"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300,
                       check=False)
        self.wait()

    def run(self, *argv, timeout=180):
        """Runs a program to its end. Its streams go to files, not pipes: the Wine services that
        a program starts (explorer.exe for the desktop) inherit them and outlive it."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            result = subprocess.run(["wine", *argv], env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err, timeout=timeout)
            out.seek(0)
            err.seek(0)
            result.stdout, result.stderr = out.read(), err.read()
        return result

    def start(self, program):
        """Starts a program and leaves it running: normq-cli waits on its input, the window on a
        private X server. Returns once Wine lists it among the prefix's processes."""
        env = self.env
        if program.endswith(r"\normq.exe"):
            if self.xvfb is None:
                read, write = os.pipe()
                self.xvfb = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
                os.close(write)
                with os.fdopen(read) as f:
                    self.display = ":" + f.readline().strip()
            env = dict(env, DISPLAY=self.display)
        process = subprocess.Popen(["wine", program], env=env, stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        name = program.rpartition("\\")[2]
        for _ in range(100):
            if name in self.processes() or process.poll() is not None:
                break
            time.sleep(0.5)
        check(process.poll() is None, f"{program} running")
        return process

    def processes(self):
        """The executable names of the prefix's running processes, as Windows lists them
        (winedbg's list, which Wine fills once a process has started, not when Linux sees it)."""
        listing = self.run("winedbg", "--command", "info process").stdout
        return set(re.findall(r"'([^']+)'", listing.decode(errors="replace")))

    def stop(self, process):
        process.kill()
        process.wait()
        self.wait()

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
        if self.xvfb is not None:
            self.xvfb.kill()
            self.xvfb.wait()
        shutil.rmtree(self.prefix, ignore_errors=True)


def older_setup(args, zipped, directory):
    """An installer of version 0.9.0: the same files, the programs' version resources rewritten
    to that version, made with the same script."""
    old_version = "0.9.0"
    stage = os.path.join(directory, "stage")
    os.makedirs(stage)
    for name, data in zipped.items():
        if name.endswith(".exe"):
            # VS_FIXEDFILEINFO's file and product versions follow its signature and structure
            # version; the version strings have the length of the new ones.
            fixed = data.index(struct.pack("<I", 0xFEEF04BD))
            numbers = struct.pack("<IIII", 9, 0, 9, 0)
            data = data[:fixed + 8] + numbers + data[fixed + 24:]
            data = data.replace(f"{args.version}\0".encode("utf-16-le"),
                                f"{old_version}\0".encode("utf-16-le"))
        with open(os.path.join(stage, name), "wb") as f:
            f.write(data)
    setup = os.path.join(directory, f"normq-{old_version}-setup-x64.exe")
    remover = os.path.join(directory, "uninstall.exe")
    scripts = os.path.join(args.source_dir, "packaging", "windows")
    defines = [f"-DVERSION={old_version}", "-DCOPYRIGHT=Copyright",
               f"-DICON={os.path.join(args.source_dir, 'windows', 'normq.ico')}"]
    for script, more in (("uninstall.nsi", [f"-DOUTFILE={remover}"]),
                         ("normq.nsi", [f"-DSTAGE={stage}", f"-DREMOVER={remover}",
                                        f"-DOUTFILE={setup}"])):
        subprocess.run([args.makensis, "-V2", "-INPUTCHARSET", "UTF8", *defines, *more,
                        os.path.join(scripts, script)], check=True)
    return setup, old_version


def installed_state(wine, folder=INSTALL_DIR):
    """What a user sees of an installation: the folder's files and their bytes, the Start-menu
    entry, and the list of apps' key."""
    install_dir = wine.path(folder)
    files = {}
    if os.path.isdir(install_dir):
        for name in sorted(os.listdir(install_dir)):
            with open(os.path.join(install_dir, name), "rb") as f:
                files[name] = f.read()
    shortcut = wine.path(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs"
                         f"\\{NAME}.lnk")
    return files, os.path.isfile(shortcut), wine.registry_key(UNINSTALL_KEY)


def check_refused(wine, argv, program, what):
    """With program running, argv fails with a non-zero status and changes nothing."""
    before = installed_state(wine)
    running = wine.start(program)
    result = wine.run(*argv)
    check(result.returncode != 0, f"{what} with {program} running exits with "
          f"{result.returncode}, not 0")
    still = running.poll() is None
    wine.stop(running)
    check(still, f"{program} still running after {what}")
    after = installed_state(wine)
    check(after[0].keys() == before[0].keys() and after[0] == before[0],
          f"{what} refused with {program} running leaves the files: "
          f"{sorted(after[0])} against {sorted(before[0])}")
    check(after[1:] == before[1:], f"{what} refused leaves the Start-menu entry and the key: "
          f"{after[1:]} against {before[1:]}")


def check_installation(wine, version, zipped):
    """The installation of this version, as the installer leaves it."""
    install_dir = wine.path(INSTALL_DIR)
    files, shortcut_present, values = installed_state(wine)
    check(sorted(files) == sorted([*zipped, "uninstall.exe"]),
          f"installed in {INSTALL_DIR}: {sorted(files)}")
    for name, data in zipped.items():
        check(files.get(name) == data, f"{name} installed as packed")
        if name.endswith(".exe") and name in files:
            exe_path = os.path.join(install_dir, name)
            file_version, _ = version_info(resource(exe_path, 16))
            check(file_version == version + ".0", f"installed {name}'s version {file_version}")

    shortcut = wine.path(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs"
                         f"\\{NAME}.lnk")
    if check(shortcut_present, f"the Start-menu entry {shortcut}"):
        with open(shortcut, "rb") as f:
            link = f.read()
        target = INSTALL_DIR + r"\normq.exe"
        check(target.encode("utf-16-le") in link or target.encode("ascii") in link,
              f"the Start-menu entry starts {target}")

    if not check(values is not None, f"the key {UNINSTALL_KEY}"):
        return None
    values = dict(values)
    size = values.pop("EstimatedSize", None)
    # The packed files and the uninstaller; makensis counts each file in whole KiB, rounded up.
    packed = [len(data) for data in zipped.values()] + [len(files.get("uninstall.exe", b""))]
    packed_kib = sum(packed) / 1024
    check(isinstance(size, int) and packed_kib <= size <= packed_kib + len(packed),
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
        # Setup made the folder: the uninstaller removes it once it is empty.
        "CreatedFolder": INSTALL_DIR,
    }
    check(values == expected, f"the uninstall key's values: {values}")

    cli = wine.run(INSTALL_DIR + r"\normq-cli.exe", "0.975")
    check(cli.returncode == 0 and cli.stdout == b"1.95996398\n",
          f"the installed normq-cli answers 0.975: {cli.returncode} {cli.stdout!r} "
          f"{cli.stderr!r}")
    return values


def run_uninstaller(wine, folder, what):
    result = wine.run(folder + r"\uninstall.exe", "/S")
    check(result.returncode == 0, f"{what} exits with 0, not {result.returncode}")
    wine.wait()


def check_moves(wine, setup, zipped):
    """Installing into another folder moves the installation; a stray copy elsewhere and the
    installed one each remove only themselves, in either order."""
    other = r"C:\Tools\normq"
    # A parent that setup creates for /D=, to be removed with the folder. No blank in the path:
    # /D= is taken unquoted only, and Wine quotes an argument that has one.
    created = r"C:\Tools"
    for name in ("the first install", "a second install over it"):
        result = wine.run(setup, "/S")
        check(result.returncode == 0, f"{name}: setup /S exits with 0, not {result.returncode}")
        wine.wait()
    result = wine.run(setup, "/S", "/D=" + other)
    check(result.returncode == 0, f"setup /S /D= another folder exits with 0, not "
          f"{result.returncode}")
    wine.wait()
    old_dir = wine.path(INSTALL_DIR)
    check(not os.path.exists(old_dir), f"the old folder {INSTALL_DIR} removed on a move: "
          f"{os.listdir(old_dir) if os.path.isdir(old_dir) else []}")
    files, shortcut, key = installed_state(wine, other)
    check(sorted(files) == sorted([*zipped, "uninstall.exe"]), f"installed in {other}: "
          f"{sorted(files)}")
    check(shortcut, "the Start-menu entry after the move")
    check(key is not None and key.get("InstallLocation") == other and
          key.get("CreatedFolder") == created, f"the key after the move: {key}")

    # A stray copy, as a folder copied by hand (or left by an older setup) holds: its uninstaller
    # must not touch the installed copy's registration, whichever runs first.
    new_dir = wine.path(other)
    for first in ("stray", "installed"):
        shutil.copytree(new_dir, old_dir)
        if first == "stray":
            run_uninstaller(wine, INSTALL_DIR, "the stray copy's uninstaller")
            check(not os.path.exists(old_dir), f"the stray copy removed: {INSTALL_DIR}")
            files, shortcut, key = installed_state(wine, other)
            check(len(files) == len(zipped) + 1 and shortcut and key is not None and
                  key.get("InstallLocation") == other,
                  f"the installed copy intact after the stray's removal: {sorted(files)} "
                  f"{shortcut} {key}")
            run_uninstaller(wine, other, "the installed copy's uninstaller")
        else:
            run_uninstaller(wine, other, "the installed copy's uninstaller")
            check(installed_state(wine, INSTALL_DIR)[0].keys() == set([*zipped, "uninstall.exe"]),
                  "the stray copy untouched by the installed one's removal")
            # Its registration already gone: nothing to fail on.
            run_uninstaller(wine, INSTALL_DIR, "the stray copy's uninstaller after the other's")
            check(not os.path.exists(old_dir), f"the stray copy removed: {INSTALL_DIR}")
        files, shortcut, key = installed_state(wine, other)
        check(not files and not shortcut and key is None,
              f"({first} first) all removed: {sorted(files)} {shortcut} {key}")
        check(not os.path.exists(wine.path(created)),
              f"({first} first) the folder that setup created removed: {created}")
        if first == "stray":
            result = wine.run(setup, "/S", "/D=" + other)
            check(result.returncode == 0, f"setup /S /D= again exits with {result.returncode}")
            wine.wait()


def check_installer(args, version, zipped):
    setup = os.path.abspath(args.setup)
    wine = Wine()
    directory = tempfile.mkdtemp(prefix="normq-package-old.")
    try:
        old_setup, old_version = older_setup(args, zipped, directory)

        # Nothing installed, and a copy of normq-cli from the zip running elsewhere: the
        # installer refuses, and nothing is installed.
        unzipped = wine.path(r"C:\unzipped")
        os.makedirs(unzipped)
        with open(os.path.join(unzipped, "normq-cli.exe"), "wb") as f:
            f.write(zipped["normq-cli.exe"])
        check_refused(wine, [setup, "/S"], r"C:\unzipped\normq-cli.exe", "setup /S")
        check(not os.path.exists(wine.path(INSTALL_DIR)), f"{INSTALL_DIR} not made")

        result = wine.run(old_setup, "/S")
        if not check(result.returncode == 0,
                     f"the older setup /S exits with 0, not {result.returncode}"):
            return
        wine.wait()
        check(wine.registry_key(UNINSTALL_KEY).get("DisplayVersion") == old_version,
              f"version {old_version} listed")

        # The older version's window running: the upgrade refuses and keeps the older version.
        check_refused(wine, [setup, "/S"], INSTALL_DIR + r"\normq.exe", "setup /S over it")

        result = wine.run(setup, "/S")
        if not check(result.returncode == 0, f"setup /S exits with 0, not {result.returncode}"):
            return
        wine.wait()
        values = check_installation(wine, version, zipped)
        if values is None:
            return

        # The uninstaller refuses while the installed normq-cli runs, and leaves it all listed.
        uninstall = values["QuietUninstallString"]
        program, _, options = uninstall.partition('" ')
        check_refused(wine, [program.strip('"'), options], INSTALL_DIR + r"\normq-cli.exe",
                      "uninstall /S")

        # A file of the user's own in the folder, which the uninstaller must leave alone.
        install_dir = wine.path(INSTALL_DIR)
        with open(os.path.join(install_dir, "notes.txt"), "wb") as f:
            f.write(b"mine\r\n")
        # As Apps & features runs it. Its exit status comes once every file but its own is gone;
        # a copy of it removes that one when it has ended, so wait for the prefix's programs.
        result = wine.run(program.strip('"'), options)
        check(result.returncode == 0, f"uninstall /S exits with 0, not {result.returncode}")
        files, shortcut_present, key = installed_state(wine)
        check(sorted(files) in (["notes.txt"], ["notes.txt", "uninstall.exe"]),
              f"on its exit, all but the uninstaller removed: {sorted(files)}")
        check(not shortcut_present, "the Start-menu entry removed")
        check(key is None, "the uninstall key removed")
        wine.wait()
        left = sorted(os.listdir(install_dir)) if os.path.isdir(install_dir) else []
        check(left == ["notes.txt"], f"only the user's file left in {INSTALL_DIR}: {left}")
        os.remove(os.path.join(install_dir, "notes.txt"))

        check_moves(wine, setup, zipped)
    finally:
        wine.close()
        shutil.rmtree(directory, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("--setup", "--zip", "--version", "--normq", "--normq-cli", "--source-dir",
                   "--makensis"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    args.source_dir = os.path.abspath(args.source_dir)
    zipped = check_zip(args.zip, args)
    with open(os.path.join(args.source_dir, "LICENSE"), encoding="utf-8") as f:
        copyright_line = next(line.strip() for line in f if line.startswith("Copyright "))
    check_resources(zipped, args.version, copyright_line)
    check_installer(args, args.version, zipped)
    if failures:
        print(f"{len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("the zip and the installer are as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
