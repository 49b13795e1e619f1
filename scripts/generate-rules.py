#!/usr/bin/env python3
"""Writes the rule files of GEDCOM 5.5, 5.5.1 and 7.0 from the standards' tables.

    python3 scripts/generate-rules.py [REFERENCE_DIR] [OUTPUT_DIR]

REFERENCE_DIR holds gedcom55/, gedcom551/ and gedcom70/ with their
substructures.tsv, cardinalities.tsv and payloads.tsv (default
../shared/reference beside the repository); OUTPUT_DIR receives
Gedcom5.5.spec, Gedcom5.5.1.spec and Gedcom7.0.spec, and beside each the
facts the rule-file format cannot say (Gedcom5.5.facts ...): how often a
line may stand below its parent, which values an enumerated line may take,
which lines hold dates and which kind of record a pointer names (default
app/resources).

A rule file is a grammar of tags. Every structure of a table becomes a tag
item with its substructures in brackets. Where a table lists one tag twice
below one parent (a note by pointer and an inline note), the two structures
become one item with the union of their substructures, so that a line is
tried once and its colour depends only on where it stands. A structure
reached from more than one place, or from itself, becomes a rule of its
own and a reference wherever it is used; the others are written in place.
"""

import csv
import os
import re
import sys

RECORD_ORDER = ["INDI", "FAM", "HEAD", "SOUR", "REPO", "OBJE", "NOTE", "SNOTE", "SUBM", "SUBN", "TRLR"]
V7 = "https://gedcom.io/terms/v7/"


# Value sets that the 5.5 and 5.5.1 tables leave empty because the standard
# gives them in its prose: the sex, the role in an event (or a role of one's
# own in parentheses, written "()" here) and the source media type.
PROSE_VALUES = {
    "SEX_VALUE": "M|F|U",
    "ROLE_IN_EVENT": "CHIL|HUSB|WIFE|MOTH|FATH|SPOU|()",
    "SOURCE_MEDIA_TYPE": "audio|book|card|electronic|fiche|film|magazine|manuscript|map|newspaper|photo|tombstone|video",
}


def read_table(path):
    with open(path, newline="", encoding="utf-8") as stream:
        return list(csv.DictReader(stream, delimiter="\t"))


class Standard:
    """One version's tables: the substructures of each structure, in order."""

    def __init__(self, folder, name):
        self.name = name
        self.children = {}  # structure -> [(tag, structure)]
        self.records = []  # [(tag, structure)]
        self.cardinality = {}  # (superstructure, structure) -> "0:M"
        self.payload = {}  # structure -> payload text
        self.enumerations = {}  # structure -> [values]
        for row in read_table(os.path.join(folder, "substructures.tsv")):
            if not row["superstructure"]:
                self.records.append((row["tag"], row["structure"]))
            else:
                self.children.setdefault(row["superstructure"], []).append((row["tag"], row["structure"]))
        for row in read_table(os.path.join(folder, "cardinalities.tsv")):
            self.cardinality[(row["superstructure"], row["structure"])] = row["cardinality"].strip("{}")
        for row in read_table(os.path.join(folder, "payloads.tsv")):
            self.payload[row["structure"]] = row["payload"]
        primitives = os.path.join(folder, "primitives.tsv")
        if os.path.exists(primitives):
            values = {row["primitive"]: row["values"] or PROSE_VALUES.get(row["primitive"], "") for row in read_table(primitives)}
            for structure, payload in self.payload.items():
                match = re.fullmatch(r"<([A-Z_0-9]+)>", payload)
                if match and values.get(match.group(1)):
                    self.enumerations[structure] = values[match.group(1)].split("|")
        enumerations = os.path.join(folder, "enumerations.tsv")
        if os.path.exists(enumerations):
            sets = {}
            for row in read_table(os.path.join(folder, "enumerationsets.tsv")):
                sets.setdefault(row["set"], []).append(enum_tag(row["value"]))
            for row in read_table(enumerations):
                self.enumerations[row["structure"]] = sets.get(row["set"], [])

    def continue_lines(self):
        """7.0 writes a text's further lines as CONT below any line with a text payload."""
        self.records = [record for record in self.records if record[0] != "CONT"]
        for structure, payload in self.payload.items():
            if payload.startswith("http://www.w3.org/2001/XMLSchema#string") or payload in (
                V7 + "type-Name",
                V7 + "type-List#Text",
            ):
                self.children.setdefault(structure, []).append(("CONT", V7 + "CONT"))


def enum_tag(uri):
    """The tag an enumeration value is written as: enum-ADOP-HUSB -> HUSB, record-INDI -> INDI."""
    name = uri.rsplit("/", 1)[-1]
    for prefix in ("enum-", "record-"):
        if name.startswith(prefix):
            name = name[len(prefix):]
    return name.rsplit("-", 1)[-1] if "-" in name and not name.startswith("_") else name


class Grammar:
    """The standard's structures merged by tag under each parent."""

    def __init__(self, standard):
        self.standard = standard
        self.items = {}  # union (tuple of structures) -> [(tag, union)]
        self.parents = {}  # union -> set of unions that use it
        self.order = []  # unions in the order first met
        self.records = []  # [(tag, union)]
        by_tag = {}
        for tag, structure in standard.records:
            by_tag.setdefault(tag, []).append(structure)
        for tag in sorted(by_tag, key=record_rank):
            self.records.append((tag, tuple(by_tag[tag])))
        pending = [union for _, union in self.records]
        while pending:
            union = pending.pop(0)
            if union in self.items:
                continue
            self.order.append(union)
            self.items[union] = self.merged_children(union)
            for _, child in self.items[union]:
                self.parents.setdefault(child, set()).add(union)
                pending.append(child)

    def merged_children(self, union):
        by_tag = {}
        for structure in union:
            for tag, child in self.standard.children.get(structure, []):
                members = by_tag.setdefault(tag, [])
                if child not in members:
                    members.append(child)
        return [(tag, tuple(members)) for tag, members in by_tag.items()]

    def is_shared(self, union):
        return len(self.parents.get(union, ())) > 1 or union in self.parents.get(union, ())


def record_rank(tag):
    return RECORD_ORDER.index(tag) if tag in RECORD_ORDER else len(RECORD_ORDER)


def base_name(structure):
    """A lower-case rule name for a structure: NOTE_STRUCTURE.NOTE#2 -> note_structure,
    FAM_RECORD.FAM.FAMILY_EVENT_STRUCTURE.HUSB -> family_event_structure_husb, .../INDI-NAME -> indi_name."""
    name = structure.split("#", 1)[0]
    if name.startswith(V7):
        name = name[len(V7):]
    else:
        parts = name.split(".")
        name = parts[0] if len(parts) == 2 else "_".join(parts[-2:])
    name = re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_")
    # A rule whose name holds "record" is a record rule; only records may be.
    return name.replace("record", "rec")


class Writer:
    def __init__(self, grammar):
        self.grammar = grammar
        self.names = {}
        taken = set()
        for union in grammar.order:
            if not grammar.items[union] or not grammar.is_shared(union):
                continue
            name = base_name(union[0])
            candidate, number = name, 2
            while candidate in taken:
                candidate, number = f"{name}_{number}", number + 1
            taken.add(candidate)
            self.names[union] = candidate
        self.facts = []

    def item(self, tag, union, indent, path, rule):
        """The text of one item: a tag, a tag with its items in brackets, or a rule reference."""
        if union in self.names:
            return self.names[union]
        self.note_value_facts(union, path, rule)
        children = self.grammar.items[union]
        if not children:
            return tag
        inner = self.items(union, indent + 2, path, rule)
        one_line = f"{tag} [ {' '.join(inner)} ]"
        if len(one_line) + indent <= 100 and "\n" not in one_line:
            return one_line
        return f"{tag} [\n" + packed(inner, indent + 2) + " " * indent + "]"

    def items(self, union, indent, path, rule):
        self.note_count_facts(union, path, rule)
        return [self.item(tag, child, indent, path + [tag], rule) for tag, child in self.grammar.items[union]]

    def note_count_facts(self, union, path, rule):
        """How often each line may stand directly below the item at `path` of `rule`."""
        standard = self.grammar.standard
        for tag, child in self.grammar.items[union]:
            cards = [standard.cardinality.get((parent, structure)) for parent in union for structure in child]
            cards = [card for card in cards if card]
            if not cards:
                continue
            # A line is required only when every form of the parent requires
            # it (a multimedia link by pointer has no FILE, an inline one must).
            forms_with_tag = [parent for parent in union if any(t == tag for t, _ in standard.children.get(parent, []))]
            low = min(int(card.split(":")[0]) for card in cards) if len(forms_with_tag) == len(union) else 0
            highs = [card.split(":")[1] for card in cards]
            high = "M" if "M" in highs else str(max(int(h) for h in highs))
            if low > 0 or high != "M":
                self.facts.append(f"{rule} {'.'.join(path)}\t{tag}\tcount\t{low}:{high}")

    def note_value_facts(self, union, path, rule):
        """What the value of a line of the item at `path` of `rule` must be."""
        standard = self.grammar.standard
        address = f"{rule} {'.'.join(path)}"
        payloads = [standard.payload.get(structure, "") for structure in union]
        if all(standard.enumerations.get(structure) for structure in union):
            values = []
            for structure in union:
                values += [value for value in standard.enumerations[structure] if value not in values]
            self.facts.append(f"{address}\t\tvalues\t{'|'.join(values)}")
        if all(is_date(payload) for payload in payloads):
            self.facts.append(f"{address}\t\tdate\t")
        pointer = re.fullmatch(r"@<(?:XREF:|" + re.escape(V7) + r"record-)([A-Z]+)>@", payloads[0])
        if pointer and all(payload == payloads[0] for payload in payloads):
            self.facts.append(f"{address}\t\tpointer\t{pointer.group(1)}")

    def rule_text(self, name, tag, union):
        self.note_value_facts(union, [tag], name)
        inner = self.items(union, 4, [tag], name)
        if not inner:
            return f"{name} :\n  {tag} ;\n"
        return f"{name} :\n  {tag} [\n" + packed(inner, 4) + "  ] ;\n"

    def text(self):
        rules = []
        for tag, union in self.grammar.records:
            rules.append(self.rule_text(f"{tag.lower()}_record", tag, union))
        for union in self.grammar.order:
            if union in self.names:
                tag = next(t for u in self.grammar.parents[union] for t, c in self.grammar.items[u] if c == union)
                rules.append(self.rule_text(self.names[union], tag, union))
        return "\n".join(rules)


def packed(texts, indent, width=100):
    """Items one after the other on lines of at most `width` characters; an item of several lines alone."""
    lines, line = [], ""
    for text in texts:
        if "\n" in text:
            if line:
                lines.append(line)
            lines.append(text)
            line = ""
        elif line and indent + len(line) + 1 + len(text) > width:
            lines.append(line)
            line = text
        else:
            line = f"{line} {text}" if line else text
    if line:
        lines.append(line)
    return "".join(" " * indent + text + "\n" for text in lines)


def is_date(payload):
    return payload in ("<DATE_VALUE>", V7 + "type-Date")


def write(folder, version, reference, output):
    standard = Standard(os.path.join(reference, folder), version)
    if version == "7.0":
        standard.continue_lines()
    writer = Writer(Grammar(standard))
    text = writer.text()
    with open(os.path.join(output, f"Gedcom{version}.spec"), "w", encoding="ascii", newline="\n") as stream:
        stream.write(text)
    facts = [f"# Generated by scripts/generate-rules.py from the GEDCOM {version} tables: RULE PATH<TAB>TAG<TAB>FACT<TAB>VALUE"]
    with open(os.path.join(output, f"Gedcom{version}.facts"), "w", encoding="ascii", newline="\n") as stream:
        stream.write("\n".join(facts + writer.facts) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    reference = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "shared", "reference")
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "app", "resources")
    for folder, version in (("gedcom55", "5.5"), ("gedcom551", "5.5.1"), ("gedcom70", "7.0")):
        write(folder, version, reference, output)


if __name__ == "__main__":
    main()
