#!/usr/bin/python3
"""The workbooks as a spreadsheet shows them: LibreOffice (headless) saves each sheet as a CSV
of its cells as shown, and those are the figures of the results table ork-cli writes of the
same read, text for text: 8.00 stays 8.00, the date is the read's, the norms' columns and the
statistics at the report's precision.

    workbook_in_libreoffice.py IMAGE ORK-CLI
"""
import csv
import datetime
import io
import os
import subprocess
import sys
import tempfile

image, cli = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(args, env):
    done = subprocess.run([cli] + args, env=env, capture_output=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(args)}: exit {done.returncode}: {done.stderr.decode('utf-8', 'replace')}")
    return done.stdout


def rows_of(text):
    return list(csv.reader(io.StringIO(text.lstrip("\ufeff")), delimiter=";"))


def shown_sheets(book, work):
    """Each sheet of `book` as LibreOffice shows its cells (formatted, with a full stop under
    the C locale), by the sheet's name."""
    out = os.path.join(work, "shown")
    # Field separator ;, quote ", UTF-8, from line 1, cells as shown, every sheet to a file.
    options = "59,34,76,1,,0,false,true,true,false,false,-1"
    subprocess.run(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless", "--convert-to",
                    f"csv:Text - txt - csv (StarCalc):{options}", "--outdir", out, book],
                   env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=work), check=True, capture_output=True)
    stem = os.path.splitext(os.path.basename(book))[0]
    sheets = {}
    for name in os.listdir(out):
        with open(os.path.join(out, name), encoding="utf-8") as f:
            sheets[name[len(stem) + 1:-len(".csv")]] = rows_of(f.read())
        os.remove(os.path.join(out, name))
    return sheets


def printed_pages(book, work):
    """The text of each page LibreOffice prints of `book` (as a PDF)."""
    out = os.path.join(work, "printed")
    subprocess.run(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless", "--convert-to", "pdf",
                    "--outdir", out, book],
                   env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", HOME=work), check=True, capture_output=True)
    pdf = os.path.join(out, os.path.splitext(os.path.basename(book))[0] + ".pdf")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True).stdout.decode("utf-8")
    os.remove(pdf)
    return text.split("\f")


def check_printed(what, book, work):
    """Printed: every results page begins with the date and description; every chart whole on
    the page that begins with its file's figures (its title there twice: the figures' and the
    chart's), none cut at a page's edge."""
    pages = [p for p in printed_pages(book, work) if p.strip()]
    files = [p for p in pages if p.lstrip().startswith("Файл ")]
    check(files, f"{what}: no page of charts printed")
    for page in files:
        title = page.lstrip().split("\n")[0].strip()
        check(page.count(title) >= 2, f"{what}: the chart of «{title}» is not on its page")
    for page in pages:
        first = page.lstrip().split("\n")[0]
        check(first.startswith("Дата и время") or first.lstrip().startswith("Файл ") or
              first.strip()[:1].isdigit(), f"{what}: a page begins «{first.strip()[:40]}»")


def same_time(shown, expected, exact):
    """A decoded image's read is dated when it is decoded: its two outputs a moment apart."""
    if exact or shown == expected:
        return shown == expected
    when = [datetime.datetime.strptime(t, "%d.%m.%Y %H:%M:%S") for t in (shown, expected)]
    return abs((when[0] - when[1]).total_seconds()) <= 5


def compare(what, book, table, work, exact_time):
    sheets = shown_sheets(book, work)
    rows = rows_of(table)
    results = [rows[0]] + [r for r in rows[1:] if r[5] != ""]
    statistics = [r for r in rows[1:] if r[5] == ""]
    shown = sheets.get("Результаты", [])
    check(len(shown) == len(results), f"{what}: {len(shown)} rows shown for {len(results)}")
    for number, (row, expected) in enumerate(zip(shown, results)):
        check(row[1:] == expected[1:] and (number == 0 or same_time(row[0], expected[0], exact_time)),
              f"{what}: row {number} shown as {row} for {expected}")
    # "Статистика": a row per file and quantity, its mean, least and greatest as the table's.
    stats = sheets.get("Статистика", [])[1:]
    check(len(stats) * 3 == len(statistics), f"{what}: {len(stats)} statistics rows for {len(statistics)} figures")
    for row, group in zip(stats, [statistics[i:i + 3] for i in range(0, len(statistics), 3)]):
        check(same_time(row[0], group[0][0], exact_time) and row[2] == group[0][4],
              f"{what}: statistics of {row[:3]} for {group[0][:5]}")
        check(row[4:7] == [g[7] for g in group], f"{what}: statistics {row[4:7]} for {[g[7] for g in group]}")


with tempfile.TemporaryDirectory() as home:
    env = dict(os.environ, XDG_DATA_HOME=home, HOME=home)
    run(["norms", "set", "Котёл-1", "--file", "0", "--element", "Обечайка 1", "--nominal", "8.5", "--reject", "7.9"], env)
    run(["norms", "set", "Котёл-1", "--file", "8", "--nominal", "12.05", "--reject", "11.5"], env)
    header = ["--description", "Котёл-1", "--operator", "Иванов", "--device", "1024"]
    # The demo image (both thickness kinds, velocities, an overflowed file), and the same with
    # two results made "метка" (kind 3, no value).
    marked = bytearray(open(image, "rb").read())
    marked[1 + 2 * 1] |= 0xC0
    marked[8 * 256 + 1] |= 0xC0
    marked_image = os.path.join(home, "marks.img")
    with open(marked_image, "wb") as f:
        f.write(marked)
    for source, norms in ((image, "no norms"), (image, "norms"), (marked_image, "norms")):
        book = os.path.join(home, "results.xlsx")
        described = header if norms == "norms" else ["--description", "Бак", "--operator", "Иванов"]
        run(["decode", source, "--xlsx", book] + described, env)
        table = run(["decode", source, "--csv", "--decimal-point", "."] + described, env).decode("utf-8")
        compare(f"decode {os.path.basename(source)}, {norms}", book, table, home, exact_time=False)
        check_printed(f"decode {os.path.basename(source)}, {norms}", book, home)

    for _ in range(2):
        run(["read", "--all", "--demo"] + header, env)
    every = os.path.join(home, "all.xlsx")
    run(["history", "export", "--all", "--xlsx", every], env)
    table = run(["history", "export", "--all", "--csv", "-", "--decimal-point", "."], env).decode("utf-8")
    compare("every kept read", every, table, home, exact_time=True)

for failure in failures[:30]:
    print(failure)
sys.exit(1 if failures else 0)
