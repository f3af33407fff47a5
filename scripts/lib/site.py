"""The browser site as scripts/build-web writes it, and what is made from it: the service
worker with the site's version and files written in, and the upload zip.
  python3 scripts/lib/site.py service-worker SITE   writes SITE/sw.js from web/sw.js
  python3 scripts/lib/site.py zip SITE [OUT.zip]    writes the upload zip of SITE (by default
                                                    build/web/skyframe-web-VERSION.zip) and
                                                    prints its path"""
import hashlib
import json
import os
import re
import sys
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# What a game portal's upload takes, and what the site's transfer budget allows.
MAX_FILES = 1000
MAX_BYTES = 1500 * 1000
WORKER = "sw.js"
# A reference to the host's root instead of the site's own folder: the site must play from
# any folder of any host.
ROOTED = re.compile(r"""(?:src|href)\s*=\s*["']/|url\(\s*["']?/|(?:fetch|import)\(\s*["']/|"start_url"\s*:\s*"/""")


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(skyframe VERSION ([0-9.]+)", f.read()).group(1)


def site_files(site):
    """Every file of the site but its worker, as relative paths with slashes, sorted."""
    names = []
    for folder, dirs, files in os.walk(site):
        dirs.sort()
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path != WORKER:
                names.append(path)
    return sorted(names)


def site_version(site, names):
    """The game's version and a digest of every file's name and bytes: any change of the site
    makes another version."""
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        digest.update(f"{name}\0{len(data)}\0".encode())
        digest.update(data)
    return f"{project_version()}-{digest.hexdigest()[:12]}"


def write_service_worker(site):
    names = site_files(site)
    with open(os.path.join(ROOT, "web", WORKER)) as f:
        template = f.read()
    # "./" is the folder's own address, which a host answers with index.html.
    listed = json.dumps(["./"] + names)
    text = template.replace("@VERSION@", site_version(site, names)).replace("@FILES@", listed)
    with open(os.path.join(site, WORKER), "w") as f:
        f.write(text)


def write_zip(site, out):
    """The site as one zip with index.html at its root; the same bytes for the same site.
    An error message, or None."""
    names = site_files(site) + [WORKER]
    if "index.html" not in names:
        return f"{site} holds no index.html"
    if len(names) >= MAX_FILES:
        return f"{len(names)} files: an upload holds fewer than {MAX_FILES}"
    for name in names:
        if name.endswith((".html", ".js", ".css", ".webmanifest")):
            with open(os.path.join(site, name), encoding="utf-8", errors="replace") as f:
                found = ROOTED.search(f.read())
            if found:
                return f"{name} names a file from the host's root ({found.group(0)}...)"
    tmp = out + ".part"
    try:
        with zipfile.ZipFile(tmp, "w") as archive:
            for name in names:
                info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                info.external_attr = 0o644 << 16
                with open(os.path.join(site, name), "rb") as f:
                    archive.writestr(info, f.read(), compresslevel=9)
        size = os.path.getsize(tmp)
        if size > MAX_BYTES:
            return f"the zip would take {size} bytes, over the budget of {MAX_BYTES}"
        os.replace(tmp, out)
    except OSError as e:
        return f"cannot write {out}: {e.strerror}"
    finally:
        # Whatever went wrong, no half-written zip stays behind.
        if os.path.exists(tmp):
            os.remove(tmp)
    return None


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "service-worker":
        write_service_worker(sys.argv[2])
        return 0
    if len(sys.argv) in (3, 4) and sys.argv[1] == "zip":
        out = sys.argv[3] if len(sys.argv) == 4 else os.path.join(
            ROOT, "build", "web", f"skyframe-web-{project_version()}.zip")
        error = write_zip(sys.argv[2], out)
        if error:
            print(f"package-web: {error}", file=sys.stderr)
            return 1
        print(out)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
