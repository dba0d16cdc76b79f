#!/usr/bin/env python3
"""Lays out the files that Windows users get and packs them into the zip.

    stage.py STAGE_DIR ZIP SOURCE_DIR RELEASE_DATE NORMQ_EXE NORMQ_CLI_EXE

STAGE_DIR receives normq.exe, normq-cli.exe, LICENSE.txt and README.txt (the texts with CR LF,
as Notepad before Windows 10 1809 needs them; README.txt, which holds Japanese, also with
UTF-8's byte-order mark, without which Notepad before Windows 10 1903 reads it in the ANSI code
page), all dated alike; the installer takes them from
there. The zip holds the same files, sorted, with that date and fixed attributes, so that the
same sources and executables give the same zip byte for byte. The date is SOURCE_DATE_EPOCH when
set, else the last commit's, else noon UTC on RELEASE_DATE (a source tree without git).
"""

import datetime
import os
import shutil
import subprocess
import sys
import zipfile


def package_time(source_dir, release_date):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if out:
            return int(out)
    except (OSError, subprocess.CalledProcessError):
        pass
    noon = datetime.datetime.fromisoformat(release_date + "T12:00:00+00:00")
    return int(noon.timestamp())


UTF8_MARK = b"\xef\xbb\xbf"


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def main(stage_dir, zip_path, source_dir, release_date, normq_exe, normq_cli_exe):
    epoch = package_time(source_dir, release_date)
    # Zip dates have two-second steps and no zone: keep the even second, in UTC.
    epoch -= epoch % 2
    with open(os.path.join(source_dir, "LICENSE"), "rb") as f:
        licence = f.read()
    with open(os.path.join(source_dir, "packaging", "windows", "README.txt"), "rb") as f:
        readme = f.read()
    files = {
        "LICENSE.txt": crlf(licence),
        "README.txt": UTF8_MARK + crlf(readme),
    }
    for name, path in (("normq.exe", normq_exe), ("normq-cli.exe", normq_cli_exe)):
        with open(path, "rb") as f:
            files[name] = f.read()

    shutil.rmtree(stage_dir, ignore_errors=True)
    os.makedirs(stage_dir)
    date_time = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).timetuple()[:6]
    tmp = zip_path + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in sorted(files):
            staged = os.path.join(stage_dir, name)
            with open(staged, "wb") as f:
                f.write(files[name])
            # makensis stores each file's time in the installer.
            os.utime(staged, (epoch, epoch))
            entry = zipfile.ZipInfo(name, date_time)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 0  # MS-DOS attributes, as Windows' own zips have
            entry.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE
            archive.writestr(entry, files[name])
    os.replace(tmp, zip_path)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
