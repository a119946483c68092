#!/usr/bin/env python3
"""Reads an export back with the reader its format usually meets and prints what that
reader sees as JSON: {"title": ..., "sheets": [[row, ...], ...]}, each row a list of
cell texts. Usage: read_export.py txt|xlsx|html FILE"""
import csv
import json
import sys
from html.parser import HTMLParser


def read_text(path):
    # newline='' leaves line breaks inside quoted fields to the csv reader.
    with open(path, encoding='utf-8-sig', newline='') as f:
        return {'title': '', 'sheets': [list(csv.reader(f, dialect='excel-tab'))]}


def read_workbook(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        rows = []
        for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=sheet.max_column):
            for cell in row:
                if cell.value is not None and not isinstance(cell.value, str):
                    raise SystemExit('cell %s holds %r, not a text' % (cell.coordinate, cell.value))
            rows.append(['' if cell.value is None else cell.value for cell in row])
        sheets.append(rows)
    return {'title': '', 'sheets': sheets}


class TableParser(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title = ''
        self.rows = []
        self.cell = None
        self.in_title = False

    def handle_starttag(self, tag, attrs):
        if tag == 'title':
            self.in_title = True
        elif tag == 'tr':
            self.rows.append([])
        elif tag in ('td', 'th'):
            self.cell = []
        elif tag == 'br' and self.cell is not None:
            self.cell.append('\n')

    def handle_endtag(self, tag):
        if tag == 'title':
            self.in_title = False
        elif tag in ('td', 'th') and self.cell is not None:
            self.rows[-1].append(''.join(self.cell))
            self.cell = None

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        elif self.cell is not None:
            self.cell.append(data)


def read_page(path):
    parser = TableParser()
    with open(path, encoding='utf-8', newline='') as f:
        parser.feed(f.read())
    parser.close()
    return {'title': parser.title, 'sheets': [parser.rows]}


readers = {'txt': read_text, 'xlsx': read_workbook, 'html': read_page}
json.dump(readers[sys.argv[1]](sys.argv[2]), sys.stdout, ensure_ascii=False)
