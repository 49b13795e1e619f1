// fernlow-cli person FILE KEY [--json]: the person page as text, a heading
// line per section and one TAB-separated item a line, or as one JSON object.

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "ZQCli.h"
#include "ZQCliDocument.h"
#include "ZQPersonPage.h"
#include "platform/ZQLog.h"

namespace {

using Page = ZQPersonPage;
using Json = nlohmann::ordered_json;

// An absent value keeps its place as an empty field, so later fields do not shift to the left.
std::string field(const ZQOptText& text) { return text ? cliField(*text) : std::string(); }

// Fields joined by TABs, ended by a line end.
std::string row(std::initializer_list<std::string> fields) {
  std::string line;
  bool first = true;
  for (const std::string& each : fields) {
    // The TAB depends on the position and not on the text so far, so empty fields count too: "a",
    // "", "b" gives a, two TABs, b.
    if (!first) line += '\t';
    line += each;
    first = false;
  }
  return line + '\n';
}

// A missing note is one whose record was not found: its key is shown in place of the text. The
// text goes through cliField, so a note of several lines stays within one field.
std::string noteField(const Page::Note& note) {
  if (note.missing) return cliField(note.key.value_or(ZQText())) + " (missing)";
  return cliField(note.text);
}

std::string personRow(const char* role, const Page::Person& person) {
  // A missing person has three fields and not five, with "(missing)" where the name would be.
  if (person.missing) return row({role, cliField(person.key), "(missing)"});
  return row({role, cliField(person.key), field(person.name), field(person.birthYear), field(person.deathYear)});
}

std::string eventRow(const Page::Event& event) {
  std::string notes;
  // All notes share one field, parted by " / ". Each is already escaped by noteField, so the
  // joined text goes into the row as it is.
  for (const Page::Note& note : event.notes) notes += (notes.empty() ? "" : " / ") + noteField(note);
  // Always ten fields, with the event's line in the file last.
  return row({cliField(event.tag), cliField(event.label), field(event.date), field(event.place), field(event.value),
              field(event.type), field(event.age), field(event.cause), notes, std::to_string(event.line)});
}

// Headings are written for empty sections too, so a reader can rely on all of them being there in
// this order. Within the two family sections, a "family" row opens a group, and the rows up to the
// next "family" row or heading belong to it.
std::string pageText(const Page& page) {
  std::string out = "Person\n" + row({cliField(page.key), field(page.name), field(page.sex)});
  out += "Other names\n";
  for (const ZQText& name : page.otherNames) out += row({cliField(name)});
  out += "Events\n";
  for (const Page::Event& event : page.events) out += eventRow(event);
  out += "Notes\n";
  for (const Page::Note& note : page.notes) out += row({noteField(note)});
  out += "Sources\n";
  for (const Page::Source& source : page.sources) {
    // A source without a key leaves the first field empty. "(missing)" takes the place of the
    // title, while the page cited is still shown.
    std::string key = source.key ? cliField(*source.key) : std::string();
    std::string title = source.missing ? std::string("(missing)") : field(source.title);
    out += row({key, title, field(source.page)});
  }
  out += "Parents\n";
  for (const Page::ParentFamily& family : page.parents) {
    out += row({"family", cliField(family.family), family.missing ? "(missing)" : field(family.pedigree)});
    if (family.father) out += personRow("father", *family.father);
    if (family.mother) out += personRow("mother", *family.mother);
    // Further parents get the neutral role "parent", since the father and mother rows appear at
    // most once per family.
    for (const Page::Person& parent : family.otherParents) out += personRow("parent", parent);
    for (const Page::Person& sibling : family.siblings) out += personRow("sibling", sibling);
    for (const Page::Person& half : family.halfSiblings) out += personRow("half-sibling", half);
  }
  out += "Families\n";
  for (const Page::SpouseFamily& family : page.families) {
    // The third field is present even when empty, so the row for a family that was found ends in a
    // TAB.
    out += row({"family", cliField(family.family), family.missing ? "(missing)" : ""});
    if (family.spouse) out += personRow("spouse", *family.spouse);
    for (const Page::Person& spouse : family.otherSpouses) out += personRow("spouse", spouse);
    // A marriage without date and place still gives a row, with two empty fields; no row at all
    // means that no marriage is recorded.
    if (family.marriage) out += row({"marriage", field(family.marriage->date), field(family.marriage->place)});
    if (family.divorce) out += row({"divorce", field(family.divorce->date), field(family.divorce->place)});
    for (const Page::Person& child : family.children) out += personRow("child", child);
  }
  return out;
}

Json text(const ZQOptText& value) { return value ? Json(toUtf8(*value)) : Json(nullptr); }

// "missing" is written only when true, so its absence means that the person was found. The object
// keeps insertion order, which puts it between the name and the years.
Json personJson(const Page::Person& person) {
  Json json = {{"key", toUtf8(person.key)}, {"name", text(person.name)}};
  if (person.missing) json["missing"] = true;
  json["birth_year"] = text(person.birthYear);
  json["death_year"] = text(person.deathYear);
  return json;
}

// Null says that the family names no such person; a person who is named but not found gives an
// object with "missing". The inner call takes the overload above, as *person is a plain Person.
Json personJson(const std::optional<Page::Person>& person) { return person ? personJson(*person) : Json(nullptr); }

Json personsJson(const std::vector<Page::Person>& persons) {
  Json list = Json::array();
  for (const Page::Person& person : persons) list.push_back(personJson(person));
  return list;
}

Json noteJson(const Page::Note& note) {
  // A missing note has no flag of its own: it shows as a key with null text, as in "key": "@N1@",
  // "text": null.
  return {{"key", text(note.key)}, {"text", note.missing ? Json(nullptr) : Json(toUtf8(note.text))}};
}

Json eventJson(const Page::Event& event) {
  Json notes = Json::array();
  for (const Page::Note& note : event.notes) notes.push_back(noteJson(note));
  return {{"tag", toUtf8(event.tag)},   {"label", toUtf8(event.label)}, {"date", text(event.date)},
          {"place", text(event.place)}, {"value", text(event.value)},   {"type", text(event.type)},
          {"age", text(event.age)},     {"cause", text(event.cause)},   {"notes", notes},
          {"line", event.line}};
}

Json dateAndPlace(const std::optional<Page::Event>& event) {
  // Null means no such event. An event with neither date nor place still gives an object, whose
  // "line" tells where it stands.
  if (!event) return nullptr;
  return {{"date", text(event->date)}, {"place", text(event->place)}, {"line", event->line}};
}

// Apart from "missing", every key is written for every page, with null or [] where there is
// nothing, so a reader need not test for keys. The order of the assignments is the order of the
// output.
Json pageJson(const Page& page) {
  Json json = {{"key", toUtf8(page.key)}, {"name", text(page.name)}};
  Json names = Json::array();
  for (const ZQText& name : page.otherNames) names.push_back(toUtf8(name));
  json["other_names"] = names;
  json["sex"] = text(page.sex);
  Json events = Json::array();
  for (const Page::Event& event : page.events) events.push_back(eventJson(event));
  json["events"] = events;
  Json notes = Json::array();
  for (const Page::Note& note : page.notes) notes.push_back(noteJson(note));
  json["notes"] = notes;
  Json sources = Json::array();
  for (const Page::Source& source : page.sources) {
    // Unlike the text page, the title is left as it is here and the separate flag tells that the
    // source was not found.
    Json each = {{"key", text(source.key)}, {"title", text(source.title)}, {"page", text(source.page)},
                 {"line", source.line}};
    if (source.missing) each["missing"] = true;
    sources.push_back(each);
  }
  json["sources"] = sources;
  Json parents = Json::array();
  for (const Page::ParentFamily& family : page.parents) {
    Json each = {{"family", toUtf8(family.family)}};
    // Set before the members are added, so that the flag comes right after the family's key.
    if (family.missing) each["missing"] = true;
    each["father"] = personJson(family.father);
    each["mother"] = personJson(family.mother);
    each["other_parents"] = personsJson(family.otherParents);
    each["siblings"] = personsJson(family.siblings);
    each["half_siblings"] = personsJson(family.halfSiblings);
    each["pedigree"] = text(family.pedigree);
    parents.push_back(each);
  }
  json["parents"] = parents;
  Json families = Json::array();
  for (const Page::SpouseFamily& family : page.families) {
    Json each = {{"family", toUtf8(family.family)}};
    if (family.missing) each["missing"] = true;
    each["spouse"] = personJson(family.spouse);
    each["other_spouses"] = personsJson(family.otherSpouses);
    each["marriage"] = dateAndPlace(family.marriage);
    each["divorce"] = dateAndPlace(family.divorce);
    each["children"] = personsJson(family.children);
    families.push_back(each);
  }
  json["families"] = families;
  return json;
}

}  // namespace

int cliPerson(const ZQCliCommand& command, const ZQCliArgs& args) {
  ZQCliParsed parsed;
  std::string message;
  if (!cliParse(args, {"--json"}, 2, parsed, message)) return cliUsageError(command, message);
  const std::string& path = parsed.positional[0];
  const std::string& key = parsed.positional[1];

  // The arguments are checked before this, so a usage error costs no load. The document owns the
  // records that set and person refer to and has to outlive their use.
  std::unique_ptr<ZQCliDocument> document = ZQCliDocument::openOrReport(path);
  if (!document) return kCliFailed;
  const ZQGedcomRecordSet& set = *document->recordSet();
  const ZQGedcomIndiRecord* person = cliPersonOrFail(set, path, key);
  if (!person) return kCliFailed;
  const Page page = Page::of(set, *person);
  // The whole page is one string before any of it is written, so a failure while building it
  // leaves standard output empty.
  const std::string out = parsed.has("--json") ? cliJsonText(pageJson(page)) : pageText(page);
  ZQLog::flush();
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return kCliOk;
}
