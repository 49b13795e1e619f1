/*
 * Builds a person page as one HTML string and shows it in a text browser. Small helpers escape the
 * data and wrap it in links, rows and headings; the section functions combine these, returning an
 * empty string when they have nothing to show, and pageHtml joins the sections in order. A
 * person's key travels inside the link that personLink writes, and keyOfLink recovers it on a
 * click, so these two must agree on scheme and encoding.
 */
#include "ZQPersonPageView.h"

#include <QUrl>

#include "ZQQtText.h"

namespace {

using Page = ZQPersonPage;

// Links carry the key in the fragment, which keeps "@" and any other
// character a key may hold as typed.
constexpr const char* kLinkScheme = "person";

// Escaping comes first; the other way round, the inserted line breaks would be escaped as well and
// appear as text.
QString escaped(ZQTextView text) { return toQString(text).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")); }
QString escaped(const ZQText& text) { return escaped(ZQTextView(text)); }
// An absent value becomes an empty string, which lets row leave its line out.
QString escaped(const ZQOptText& text) { return text ? escaped(ZQTextView(*text)) : QString(); }

// One known year is enough: a birth in 1850 alone gives "(1850–)".
QString years(const Page::Person& person) {
  if (!person.birthYear && !person.deathYear) return QString();
  return QStringLiteral(" <span class='years'>(%1–%2)</span>").arg(escaped(person.birthYear), escaped(person.deathYear));
}

QString personLink(const Page::Person& person) {
  // A missing person has no record to open, so the key is shown as plain text instead of a link.
  if (person.missing)
    return QStringLiteral("<span class='missing'>%1 (missing)</span>").arg(escaped(person.key));
  QUrl link;
  link.setScheme(QString::fromLatin1(kLinkScheme));
  // DecodedMode takes a percent sign in the key literally: "a%20b" is stored as "a%2520b" and
  // comes back from keyOfLink as "a%20b".
  link.setFragment(toQString(person.key), QUrl::DecodedMode);
  const QString name = person.name ? escaped(person.name) : escaped(person.key);
  // All three values go into one arg call, which fills the markers in a single pass. In chained
  // calls, a "%20" within the link could be taken for a marker.
  return QStringLiteral("<a href='%1'>%2</a>%3").arg(link.toString(QUrl::FullyEncoded).toHtmlEscaped(), name, years(person));
}

// No persons give an empty string, so callers can pass the result to row without checking first.
QString personList(const std::vector<Page::Person>& persons) {
  QStringList items;
  for (const Page::Person& person : persons) items << personLink(person);
  return items.join(QStringLiteral("<br>"));
}

QString noteText(const Page::Note& note) {
  if (note.missing) return QStringLiteral("<span class='missing'>%1 (missing)</span>").arg(escaped(note.key));
  return escaped(note.text);
}

// A row of two cells, left out when the value is empty.
QString row(const QString& label, const QString& value) {
  if (value.isEmpty()) return QString();
  return QStringLiteral("<tr><td class='label'>%1</td><td>%2</td></tr>").arg(label, value);
}

QString dateAndPlace(const Page::Event& event) {
  QStringList parts;
  if (event.date) parts << escaped(event.date);
  if (event.place) parts << escaped(event.place);
  return parts.join(QStringLiteral(", "));
}

// Joins just the parts that are present, so no stray separators appear. An event with a date, a
// place and a cause reads "date, place; cause: ...".
QString eventDetails(const Page::Event& event) {
  QStringList parts;
  if (event.value) parts << escaped(event.value);
  if (event.type) parts << escaped(event.type);
  if (const QString when = dateAndPlace(event); !when.isEmpty()) parts << when;
  if (event.age) parts << QObject::tr("age %1").arg(escaped(event.age));
  if (event.cause) parts << QObject::tr("cause: %1").arg(escaped(event.cause));
  for (const Page::Note& note : event.notes) parts << QStringLiteral("<i>%1</i>").arg(noteText(note));
  return parts.join(QStringLiteral("; "));
}

QString eventsSection(const Page& page) {
  if (page.events.empty()) return QString();
  QString html = QStringLiteral("<h3>%1</h3><table>").arg(QObject::tr("Events"));
  for (const Page::Event& event : page.events) {
    const QString details = eventDetails(event);
    // The dash keeps an event without details on the page, since row would drop it for its empty
    // value.
    html += row(escaped(event.label), details.isEmpty() ? QStringLiteral("—") : details);
  }
  return html + QStringLiteral("</table>");
}

// The title goes in unescaped, while the family's key is escaped here.
QString familyHeading(const QString& title, const ZQText& family, bool missing) {
  QString html = QStringLiteral("<p class='family'><b>%1</b> <span class='key'>%2</span>").arg(title, escaped(family));
  if (missing) html += QStringLiteral(" <span class='missing'>(missing)</span>");
  return html + QStringLiteral("</p>");
}

QString parentsSection(const Page& page) {
  if (page.parents.empty()) return QString();
  QString html = QStringLiteral("<h3>%1</h3>").arg(QObject::tr("Parents and siblings"));
  for (const Page::ParentFamily& family : page.parents) {
    html += familyHeading(QObject::tr("Family"), family.family, family.missing);
    html += QStringLiteral("<table>");
    // Father and mother may be absent and are tested before they are dereferenced. The rows below
    // need no test, as empty lists and values drop out in row.
    if (family.father) html += row(QObject::tr("Father"), personLink(*family.father));
    if (family.mother) html += row(QObject::tr("Mother"), personLink(*family.mother));
    html += row(QObject::tr("Parent"), personList(family.otherParents));
    html += row(QObject::tr("Pedigree"), escaped(family.pedigree));
    html += row(QObject::tr("Siblings"), personList(family.siblings));
    html += row(QObject::tr("Half-siblings"), personList(family.halfSiblings));
    html += QStringLiteral("</table>");
  }
  return html;
}

QString familiesSection(const Page& page) {
  if (page.families.empty()) return QString();
  QString html = QStringLiteral("<h3>%1</h3>").arg(QObject::tr("Spouses and children"));
  for (const Page::SpouseFamily& family : page.families) {
    html += familyHeading(QObject::tr("Family"), family.family, family.missing);
    html += QStringLiteral("<table>");
    if (family.spouse) html += row(QObject::tr("Spouse"), personLink(*family.spouse));
    // Further spouses share one row under the same label, after the main spouse's.
    html += row(QObject::tr("Spouse"), personList(family.otherSpouses));
    // Only the date and place are used, so a marriage with neither gets no row.
    if (family.marriage) html += row(QObject::tr("Married"), dateAndPlace(*family.marriage));
    if (family.divorce) html += row(QObject::tr("Divorced"), dateAndPlace(*family.divorce));
    html += row(QObject::tr("Children"), personList(family.children));
    html += QStringLiteral("</table>");
  }
  return html;
}

QString notesSection(const Page& page) {
  if (page.notes.empty()) return QString();
  QString html = QStringLiteral("<h3>%1</h3>").arg(QObject::tr("Notes"));
  for (const Page::Note& note : page.notes) html += QStringLiteral("<p>%1</p>").arg(noteText(note));
  return html;
}

QString sourcesSection(const Page& page) {
  if (page.sources.empty()) return QString();
  QString html = QStringLiteral("<h3>%1</h3><ul>").arg(QObject::tr("Sources"));
  for (const Page::Source& source : page.sources) {
    QString title = source.title ? escaped(source.title) : escaped(source.key);
    // The missing mark replaces whatever title was chosen above, but a page reference is still
    // appended after it.
    if (source.missing) title = QStringLiteral("<span class='missing'>%1 (missing)</span>").arg(escaped(source.key));
    if (source.page) title += QStringLiteral(", %1").arg(escaped(source.page));
    html += QStringLiteral("<li>%1</li>").arg(title);
  }
  return html + QStringLiteral("</ul>");
}

QString pageHtml(const Page& page) {
  // A person without a name is headed by the key, which then appears again in the line of facts
  // below.
  QString html = QStringLiteral("<h2>%1</h2>").arg(page.name ? escaped(page.name) : escaped(page.key));
  QStringList facts;
  facts << QStringLiteral("<span class='key'>%1</span>").arg(escaped(page.key));
  if (page.sex) facts << QObject::tr("Sex: %1").arg(escaped(page.sex));
  html += QStringLiteral("<p>%1</p>").arg(facts.join(QStringLiteral(" · ")));
  if (!page.otherNames.empty()) {
    QStringList names;
    for (const ZQText& name : page.otherNames) names << escaped(name);
    html += QStringLiteral("<p>%1 %2</p>").arg(QObject::tr("Also named:"), names.join(QStringLiteral("; ")));
  }
  return html + eventsSection(page) + parentsSection(page) + familiesSection(page) + notesSection(page) +
         sourcesSection(page);
}

}  // namespace

ZQPersonPageView::ZQPersonPageView(QWidget* parent) : QTextBrowser(parent) {
  // With links left to the browser, a click would make it try to load the "person" address as a
  // document. The anchorClicked signal is still sent when this is off.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  // A default style sheet affects only HTML set afterwards, so it must be in place before the
  // setPage call below.
  document()->setDefaultStyleSheet(QStringLiteral(
      "h2 { margin-bottom: 2px; } h3 { margin-top: 14px; margin-bottom: 4px; }"
      "td.label { color: #555; padding-right: 12px; } td { padding-bottom: 2px; }"
      ".missing { color: #999; } .key { color: #888; } .years { color: #666; } p.family { margin-top: 8px; }"));
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QString key = keyOfLink(link);
    // An empty key marks a link of another scheme, and the click is then ignored.
    if (!key.isEmpty()) emit personClicked(key);
  });
  setPage(nullptr);
}

QString ZQPersonPageView::keyOfLink(const QUrl& link) {
  if (link.scheme() != QString::fromLatin1(kLinkScheme)) return QString();
  // The fragment is decoded in full to undo the encoding done in personLink.
  return link.fragment(QUrl::FullyDecoded);
}

// The page is read only during the call and no pointer to it is kept, so the caller may change or
// free it afterwards. Later changes show only after another call.
void ZQPersonPageView::setPage(const ZQPersonPage* page) {
  if (!page) {
    setHtml(QStringLiteral("<p style='color:#888'>%1</p>").arg(tr("No person is shown. Choose one in the table.")));
    return;
  }
  setHtml(pageHtml(*page));
}
