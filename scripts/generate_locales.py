#!/usr/bin/env python3
"""Builds the locale resources from the master sheet resources/locale/strings.tsv.

Writes, into the output folder:
  locales/<code>.json        the seven keyed tables
  LocaleJsonData.cpp         the same tables as embedded C++ data
  LocaleStringTables.h/.cpp  the per-language text and tooltip tables
  LocaleTableIndex.h         name-to-table index over those tables

Sheet rows are tab separated: table, name, then the English, Russian, Japanese, Portuguese,
German, Spanish and French texts. The table column is "key" (keyed tables only), "text"
(per-language text table only), "key+text" (both, same texts) or "tooltip". In a text,
"\\n" is a line break and "\\\\" a backslash. Lines starting with "#" are comments.

The script refuses the sheet (and so fails the build) when a row lacks a text, when a
translation carries other placeholders than its English text, or when it loses a space that
the English text has at either end.
"""

import argparse
import json
import re
import sys
from pathlib import Path

LANGUAGES = ["en", "ru", "jp", "pt", "de", "es", "fr"]
LANGUAGE_NAMES = ["English", "Russian", "Japanese", "Portuguese", "German", "Spanish", "French"]
TABLE_KINDS = {"key", "text", "key+text", "tooltip"}
PLACEHOLDER = re.compile(r"\{[A-Za-z0-9_]+\}")
KEY_NAME = re.compile(r"^[a-z][A-Za-z0-9_]*$")
CXX_KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class",
    "const", "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit",
    "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
    "mutable", "namespace", "new", "noexcept", "not", "operator", "or", "private", "protected",
    "public", "register", "return", "short", "signed", "sizeof", "static", "struct", "switch",
    "template", "this", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned",
    "using", "virtual", "void", "volatile", "while", "xor",
}


class SheetError(Exception):
    pass


def unescape(cell, where):
    out = []
    i = 0
    while i < len(cell):
        c = cell[i]
        if c == "\\":
            if i + 1 >= len(cell) or cell[i + 1] not in "n\\":
                raise SheetError(f"{where}: unknown escape in {cell!r}")
            out.append("\n" if cell[i + 1] == "n" else "\\")
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_sheet(path):
    rows = []
    seen = {"key": set(), "text": set(), "tooltip": set()}
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        line = line.rstrip("\r")
        if not line.strip() or line.startswith("#"):
            continue
        where = f"{path.name}:{number}"
        cells = line.split("\t")
        if len(cells) != 2 + len(LANGUAGES):
            raise SheetError(f"{where}: expected {2 + len(LANGUAGES)} columns, found {len(cells)}")
        kind, name = cells[0], cells[1]
        if kind not in TABLE_KINDS:
            raise SheetError(f"{where}: unknown table {kind!r}")
        if not KEY_NAME.match(name):
            raise SheetError(f"{where}: bad name {name!r}")
        namespaces = {"key": ["key"], "text": ["text"], "key+text": ["key", "text"], "tooltip": ["tooltip"]}[kind]
        for ns in namespaces:
            if name in seen[ns]:
                raise SheetError(f"{where}: {name} appears twice")
            seen[ns].add(name)
        if kind != "key" and name in CXX_KEYWORDS:
            raise SheetError(f"{where}: {name} cannot name a C++ table")
        texts = [unescape(cell, where) for cell in cells[2:]]
        check_texts(where, name, texts)
        rows.append((kind, name, texts))
    return rows


def check_texts(where, name, texts):
    english = texts[0]
    wanted = sorted(PLACEHOLDER.findall(english))
    for code, text in zip(LANGUAGES, texts):
        if text == "":
            raise SheetError(f"{where}: {name} has no {code} text")
        if sorted(PLACEHOLDER.findall(text)) != wanted:
            raise SheetError(f"{where}: {name} [{code}] placeholders {sorted(PLACEHOLDER.findall(text))} differ from English {wanted}")
        if (text[0] == " ") != (english[0] == " ") or (text[-1] == " ") != (english[-1] == " "):
            raise SheetError(f"{where}: {name} [{code}] does not keep the spaces at the ends of the English text")


def cxx_literal(text):
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif 0x20 <= byte < 0x7F and c != "?":
            out.append(c)
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def write_if_changed(path, content):
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == content:
        return
    path.write_text(content, encoding="utf-8", newline="\n")


HEADER_NOTE = "// Generated by scripts/generate_locales.py from resources/locale/strings.tsv; do not edit.\n"


def json_tables(rows):
    tables = {}
    for index, (code, language) in enumerate(zip(LANGUAGES, LANGUAGE_NAMES)):
        table = {"_comment": f"IXEN Studio Limiter - {language} Locale", "_version": "1.0.0"}
        for kind, name, texts in rows:
            if kind in ("key", "key+text"):
                table[name] = texts[index]
        tables[code] = json.dumps(table, ensure_ascii=False, indent=2) + "\n"
    return tables


def json_data_source(tables):
    lines = [HEADER_NOTE, '#include "ui/locale/LocaleJsonData.h"\n\nnamespace LocaleJsonData\n{\n']
    for code in LANGUAGES:
        lines.append(f"const char {code}_json[] =\n")
        for line in tables[code].splitlines(keepends=True):
            lines.append("    " + cxx_literal(line) + "\n")
        lines.append("    ;\n")
        lines.append(f"const int {code}_jsonSize = (int) sizeof ({code}_json) - 1;\n\n")
    lines.append("} // namespace LocaleJsonData\n")
    return "".join(lines)


def string_tables(rows):
    text_rows = [(name, texts) for kind, name, texts in rows if kind in ("text", "key+text")]
    tooltip_rows = [(name, texts) for kind, name, texts in rows if kind == "tooltip"]

    header = [HEADER_NOTE, "#pragma once\n\n"]
    source = [HEADER_NOTE, '#include "localetables/LocaleStringTables.h"\n#include "localetables/LocaleTableIndex.h"\n\n']
    for namespace, entries in (("LocaleStrings", text_rows), ("TooltipStrings", tooltip_rows)):
        header.append(f"namespace {namespace}\n{{\n")
        source.append(f"namespace {namespace}\n{{\n")
        for name, texts in entries:
            header.append(f"extern const char* const {name}[8];\n")
            source.append(f"const char* const {name}[8] = {{\n")
            for text in texts:
                source.append(f"    {cxx_literal(text)},\n")
            source.append("    nullptr\n};\n")
        header.append(f"}} // namespace {namespace}\n\n")
        source.append(f"}} // namespace {namespace}\n\n")

    source.append("namespace LocaleTableIndex\n{\n")
    for array, namespace, entries in (("textTables", "LocaleStrings", text_rows),
                                      ("tooltipTables", "TooltipStrings", tooltip_rows)):
        source.append(f"const std::array<NamedTable, {len(entries)}> {array} {{ {{\n")
        for name, _ in entries:
            source.append(f'    {{ "{name}", {namespace}::{name} }},\n')
        source.append("} };\n")
    source.append("} // namespace LocaleTableIndex\n")

    index = [HEADER_NOTE, "#pragma once\n\n#include <array>\n\n",
             "// Every per-language table by name, for checks over all of them.\n",
             "namespace LocaleTableIndex\n{\n",
             "struct NamedTable\n{\n    const char* name;\n    const char* const* texts;\n};\n\n",
             f"extern const std::array<NamedTable, {len(text_rows)}> textTables;\n",
             f"extern const std::array<NamedTable, {len(tooltip_rows)}> tooltipTables;\n",
             "} // namespace LocaleTableIndex\n"]
    return "".join(header), "".join(source), "".join(index)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()

    try:
        rows = read_sheet(args.sheet)
    except SheetError as error:
        print(f"generate_locales: {error}", file=sys.stderr)
        return 1

    tables = json_tables(rows)
    for code, content in tables.items():
        write_if_changed(args.out / "locales" / f"{code}.json", content)
    write_if_changed(args.out / "LocaleJsonData.cpp", json_data_source(tables))
    header, source, index = string_tables(rows)
    write_if_changed(args.out / "LocaleStringTables.h", header)
    write_if_changed(args.out / "LocaleStringTables.cpp", source)
    write_if_changed(args.out / "LocaleTableIndex.h", index)
    return 0


if __name__ == "__main__":
    sys.exit(main())
