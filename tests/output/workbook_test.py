#!/usr/bin/python3
"""ork-cli decode --xlsx and history export --xlsx read back by a reader of its own (openpyxl), against the results table
ork-cli writes of the same image: every value a number at the report's precision, the file's
and result's numbers whole numbers, the date a date-time, the header frozen and filtered, the
norms' columns and the results under the rejection thickness filled red, the statistics on a
sheet of their own, one chart per file with thickness results.

    workbook_test.py IMAGE ORK-CLI            (Linux)
    workbook_test.py IMAGE wine ORK-CLI.EXE   (Windows, WINEPREFIX naming the prefix)

The workbooks go into a folder with a Russian name, as an operator's documents are, which the
Windows program has to name to its library in the ANSI code page (or by the short name where
that lacks the letters: run under LC_ALL=C.UTF-8, Wine's code page is 1252).
"""
import csv
import datetime
import io
import math
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

import openpyxl
import openpyxl.utils

image, cli = sys.argv[1], sys.argv[2:]
under_wine = os.path.basename(cli[0]) == "wine"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def charts_sheet_breaks(sheet):
    return sheet.row_breaks.brk


def decimals(figure):
    return len(figure.split(".")[1]) if "." in figure else 0


def run(args, env):
    done = subprocess.run(cli + args, env=env, capture_output=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(args)}: exit {done.returncode}: {done.stderr.decode('utf-8', 'replace')}")
    return done.stdout


def data_home(home):
    """The environment of a program whose kept reads and norms are its own, in `home`."""
    if under_wine:  # Wine sets the user's folders itself: the prefix's are emptied instead
        for folder in glob.glob(os.path.join(os.environ["WINEPREFIX"], "drive_c/users/*/AppData/Local/ork")):
            shutil.rmtree(folder)
    return dict(os.environ, XDG_DATA_HOME=home, HOME=home)


def documents(home):
    folder = os.path.join(home, "Отчёты")
    os.makedirs(folder, exist_ok=True)
    return folder


CASES = [
    ("no norms", []),
    ("norms of two files", [
        ["--file", "0", "--element", "Обечайка 1", "--nominal", "8.5", "--reject", "7.9"],
        ["--file", "8", "--nominal", "12.0", "--reject", "11.5"],
    ]),
]

def with_marks(path, folder):
    """The image with a few results turned into "метка" (kind 3), which hold no value."""
    data = bytearray(open(path, "rb").read())
    for file, result in ((0, 1), (0, 4), (8, 0)):
        data[file * 256 + 1 + 2 * result] |= 0xC0  # the result's high byte: its kind in bits 7..6
    marked = os.path.join(folder, "marks.img")
    with open(marked, "wb") as f:
        f.write(data)
    return marked


images_folder = tempfile.TemporaryDirectory()
IMAGES = [("demo", image), ("with метки", with_marks(image, images_folder.name))]

for (image_name, image), (norms_name, norms) in [(i, c) for i in IMAGES for c in CASES]:
    name = f"{image_name}, {norms_name}"
    with tempfile.TemporaryDirectory() as home:
        env = data_home(home)
        for norm in norms:
            run(["norms", "set", "Котёл-1"] + norm, env)
        book_path = os.path.join(documents(home), "результаты.xlsx")
        header = ["--description", "Котёл-1", "--operator", "Иванов", "--device", "1024"]
        run(["decode", image, "--xlsx", book_path] + header, env)
        table = run(["decode", image, "--csv", "--decimal-point", "."] + header, env).decode("utf-8-sig")
        rows = list(csv.reader(io.StringIO(table), delimiter=";"))[1:]
        results = [r for r in rows if r[5] != ""]
        statistics = [r for r in rows if r[5] == ""]

        book = openpyxl.load_workbook(book_path)
        check(book.sheetnames == ["Результаты", "Статистика", "Графики"], f"{name}: sheets {book.sheetnames}")
        sheet = book["Результаты"]
        check(sheet.freeze_panes == "A2", f"{name}: the header row is not frozen")
        # Printed on A4 landscape, the header on each page; no text under 8 pt (11 pt at 73 % or
        # more): the columns over pages that repeat the date and description where one page
        # would shrink them further, each page's columns within the page's width.
        for each in book.worksheets:
            check(each.page_setup.paperSize in (9, "9") and each.page_setup.orientation == "landscape",
                  f"{name}: {each.title} printed on paper {each.page_setup.paperSize}, {each.page_setup.orientation}")
        scale = int(sheet.page_setup.scale or 100)
        check(73 <= scale <= 100 and not sheet.sheet_properties.pageSetUpPr.fitToPage and sheet.print_title_rows == "$1:$1",
              f"{name}: printed at {scale} %, titles {sheet.print_title_rows}")
        column_breaks = [b.id for b in sheet.col_breaks.brk]
        widths = [sheet.column_dimensions[openpyxl.utils.get_column_letter(c + 1)].width for c in range(15)]
        pixels = [int((256 * w + 18) / 256 * 7) for w in widths]  # as spreadsheets draw a stored width
        page = (11.69 - 1.0) * 96 * 100 / scale
        starts = [0] + column_breaks
        check(len(starts) == 1 or sheet.print_title_cols == "$A:$B", f"{name}: repeated columns {sheet.print_title_cols}")
        for i, start in enumerate(starts):
            end = starts[i + 1] if i + 1 < len(starts) else 15
            used = sum(pixels[start:end]) + (sum(pixels[0:2]) if i > 0 else 0)
            check(used <= page, f"{name}: the page of columns {start}..{end - 1} is {used} px wide for {page:.0f}")
        check(sheet.auto_filter.ref == f"A1:O{len(results) + 1}", f"{name}: filter {sheet.auto_filter.ref}")
        cells = list(sheet.iter_rows(min_row=2, values_only=False))
        check(len(cells) == len(results), f"{name}: {len(cells)} rows for {len(results)} results")
        reds = 0
        check(any(r[7] == "" for r in results) == (image_name != "demo"), f"{name}: метки in the table")
        for row, expected in zip(cells, results):
            where = f"{name}: file {expected[4]} № {expected[5]}"
            check(isinstance(row[0].value, datetime.datetime) and row[0].number_format == "dd.mm.yyyy hh:mm:ss",
                  f"{where}: the date {row[0].value!r} {row[0].number_format}")
            check([row[1].value, row[2].value, row[3].value] == ["Котёл-1", "1024", "Иванов"], f"{where}: header texts")
            for cell, figure in ((row[4], expected[4]), (row[5], expected[5])):
                check(type(cell.value) is int and cell.value == int(figure) and cell.number_format == "0",
                      f"{where}: number {cell.value!r} {cell.number_format}")
            check(row[6].value == expected[6], f"{where}: kind {row[6].value}")
            value = row[7]
            if expected[7] == "":
                check(value.value is None, f"{where}: a метка holds {value.value!r}")
            else:
                check(isinstance(value.value, (int, float)) and abs(value.value - float(expected[7])) < 1e-9,
                      f"{where}: value {value.value!r} for {expected[7]}")
                wanted = "0" if decimals(expected[7]) == 0 else "0." + "0" * decimals(expected[7])
                check(value.number_format == wanted, f"{where}: format {value.number_format} for {expected[7]}")
            check((row[8].value or "") == expected[8], f"{where}: unit {row[8].value}")
            check((row[9].value or "") == expected[9], f"{where}: element {row[9].value}")
            for cell, figure in zip(row[10:14], expected[10:14]):
                check((cell.value is None and figure == "") or
                      (cell.value is not None and abs(cell.value - float(figure)) < 1e-9 and decimals(figure) == decimals(cell.number_format)),
                      f"{where}: norm column {cell.value!r} {cell.number_format} for {figure!r}")
            check((row[14].value or "") == expected[14], f"{where}: under {row[14].value}")
            red = value.fill.fgColor.rgb == "FFFF9999" and value.fill.fill_type == "solid"
            check(red == (expected[14] == "да"), f"{where}: filled {red} for {expected[14]!r}")
            reds += red
        check((reds > 0) == bool(norms), f"{name}: {reds} red results")

        stats = list(book["Статистика"].iter_rows(min_row=2, values_only=False))
        check(len(stats) == len(statistics) // 3, f"{name}: {len(stats)} statistics rows for {len(statistics) // 3}")
        for row, group in zip(stats, [statistics[i:i + 3] for i in range(0, len(statistics), 3)]):
            for cell, expected in zip(row[4:7], group):
                check(abs(cell.value - float(expected[7])) < 1e-9 and decimals(expected[7]) == decimals(cell.number_format),
                      f"{name}: statistic {cell.value!r} {cell.number_format} for {expected[7]}")

        thick_files = {r[4] for r in results if r[6] == "толщина"}
        charts = book["Графики"]._charts
        check(len(charts) == len(thick_files), f"{name}: {len(charts)} charts for {len(thick_files)} files with thickness")
        # The norms as lines where set: the rejection thickness red and dashed.
        lines = {s.tx.v: s.spPr.ln if s.spPr is not None else None for chart in charts for s in chart.series}
        check(("отбр." in lines) == bool(norms) and ("ном." in lines) == bool(norms), f"{name}: lines {sorted(lines)}")
        if "отбр." in lines:
            check(lines["отбр."].solidFill.srgbClr == "C00000" and lines["отбр."].prstDash == "dash",
                  f"{name}: the rejection line {lines['отбр.']}")
        # Each chart begins a page (none crosses a page's end); its value axis on at most five
        # steps of 1, 2 or 5 × 10ⁿ; its number axis in whole numbers.
        row_breaks = {b.id for b in charts_sheet_breaks(book["Графики"])}
        for chart in charts:
            top = chart.anchor._from.row
            check(top == 0 or top in row_breaks, f"{name}: a chart at row {top} begins no page ({sorted(row_breaks)})")
            low, high, step = chart.y_axis.scaling.min, chart.y_axis.scaling.max, chart.y_axis.majorUnit
            check(low is not None and high is not None and step is not None and 0 <= low < high and
                  (high - low) / step <= 5 + 1e-9, f"{name}: the value axis {low}..{high} by {step}")
            mantissa = step / 10 ** math.floor(math.log10(step) + 1e-9)
            check(any(abs(mantissa - m) < 1e-6 for m in (1, 2, 5)), f"{name}: a value step of {step}")
            check(chart.x_axis.numFmt.formatCode == "0" and float(chart.x_axis.majorUnit).is_integer(),
                  f"{name}: the number axis {chart.x_axis.numFmt.formatCode} by {chart.x_axis.majorUnit}")

# Kept reads: one read's workbook has its charts; every kept read's, read by read, has the rows
# of each and no charts.
with tempfile.TemporaryDirectory() as home:
    env = data_home(home)
    for _ in range(2):
        run(["read", "--all", "--demo", "--description", "Котёл-1"], env)
    one = os.path.join(documents(home), "одно.xlsx")
    every = os.path.join(documents(home), "все.xlsx")
    run(["history", "export", "2", "--xlsx", one], env)
    run(["history", "export", "--all", "--xlsx", every], env)
    table = run(["history", "export", "--all", "--csv", "-"], env).decode("utf-8-sig")
    results = [r for r in list(csv.reader(io.StringIO(table), delimiter=";"))[1:] if r[5] != ""]
    book = openpyxl.load_workbook(every)
    check(book.sheetnames == ["Результаты", "Статистика"], f"kept reads: sheets {book.sheetnames}")
    check(book["Результаты"].max_row == len(results) + 1, f"kept reads: {book['Результаты'].max_row - 1} rows for {len(results)}")
    check(openpyxl.load_workbook(one).sheetnames == ["Результаты", "Статистика", "Графики"], "one kept read: no charts")

    # The comparison of the two: its table's rows, the dates as date-times, the figures numbers.
    compared = os.path.join(documents(home), "сравнение.xlsx")
    run(["norms", "set", "Котёл-1", "--file", "8", "--nominal", "12.0", "--reject", "11.5"], env)
    run(["history", "compare", "2", "1", "--xlsx", compared], env)
    table = run(["history", "compare", "2", "1", "--csv", "-", "--decimal-point", "."], env).decode("utf-8-sig")
    rows = list(csv.reader(io.StringIO(table), delimiter=";"))
    book = openpyxl.load_workbook(compared)
    check(book.sheetnames == ["Сравнение", "Графики"], f"comparison: sheets {book.sheetnames}")
    sheet = book["Сравнение"]
    check([c.value for c in sheet[1]] == rows[0], "comparison: its columns")
    cells = list(sheet.iter_rows(min_row=2))
    check(len(cells) == len(rows) - 1, f"comparison: {len(cells)} rows for {len(rows) - 1}")
    for row, expected in zip(cells, rows[1:]):
        where = f"comparison: file {expected[4]} {expected[6]}"
        check(all(isinstance(row[i].value, datetime.datetime) for i in (1, 2)), f"{where}: the reads' dates")
        check(row[4].value == int(expected[4]), f"{where}: file {row[4].value!r}")
        check(row[6].value == (int(expected[6]) if expected[6].isdigit() else expected[6]), f"{where}: point {row[6].value!r}")
        for i in (3, 7, 8, 9, 10, 11, 12):
            if expected[i] == "":
                check(row[i].value is None, f"{where}: column {i} holds {row[i].value!r}")
            elif not re.fullmatch(r"-?[0-9.]+", expected[i]):  # a point without a value says so
                check(row[i].value == expected[i], f"{where}: column {i} holds {row[i].value!r} for {expected[i]!r}")
            else:
                check(abs(row[i].value - float(expected[i])) < 1e-9 and decimals(expected[i]) == decimals(row[i].number_format),
                      f"{where}: column {i} {row[i].value!r} {row[i].number_format} for {expected[i]}")
        red = row[8].fill.fill_type == "solid"
        check(red == (expected[14] == "да"), f"{where}: B filled {red} for {expected[14]!r}")
    check(len(book["Графики"]._charts) >= 1, "comparison: no chart")

for failure in failures[:30]:
    print(failure)
sys.exit(1 if failures else 0)
