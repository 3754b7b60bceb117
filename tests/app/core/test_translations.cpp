// The program's translations: every text the app/ sources pass to tr() has a finished
// translation in each shipped language, one text reads one way wherever it stands, the glossary
// holds every word the texts share, each of its terms reads its one way, no two pages share a name,
// and the built catalogues beside the program translate.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string LANGUAGES[] = {"SimpChinese", "TradChinese", "Russian"};

// A message as lupdate tells messages apart.
struct Key
{
    QString context;
    QString source;
    QString comment;

    bool operator<(const Key& other) const
    {
        return std::tie(context, source, comment) <
               std::tie(other.context, other.source, other.comment);
    }
    bool operator==(const Key& other) const = default;
    QString name() const
    {
        return context + QStringLiteral(": \"") + source + QLatin1Char('"') +
               (comment.isEmpty() ? QString() : QStringLiteral(" (") + comment + QLatin1Char(')'));
    }
};

struct Translation
{
    QStringList forms; // one, or one per plural form
    bool finished = false;
};

// A translation's text, or its plural forms.
QStringList readForms(QXmlStreamReader& reader, bool numerus)
{
    if (!numerus)
        return {reader.readElementText()};
    QStringList forms;
    while (reader.readNextStartElement())
        forms.append(reader.readElementText());
    return forms;
}

// The messages of a .ts file.
QMap<Key, Translation> readTs(const QString& xml)
{
    QMap<Key, Translation> messages;
    QXmlStreamReader reader(xml);
    QString context;
    Key key;
    Translation translation;
    bool numerus = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("message"))
            messages.insert(key, translation);
        if (!reader.isStartElement())
            continue;
        const QString element = reader.name().toString();
        if (element == QLatin1String("name")) {
            context = reader.readElementText();
        } else if (element == QLatin1String("message")) {
            key = {context, QString(), QString()};
            translation = {};
            numerus = reader.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (element == QLatin1String("source")) {
            key.source = reader.readElementText();
        } else if (element == QLatin1String("comment")) {
            key.comment = reader.readElementText();
        } else if (element == QLatin1String("translation")) {
            // Any type (unfinished, vanished, obsolete) marks a translation the build leaves out.
            const bool finished = !reader.attributes().hasAttribute(QLatin1String("type"));
            translation = {readForms(reader, numerus), finished};
        }
    }
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    return messages;
}

QString readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QString::fromUtf8(file.readAll());
}

// The texts of the sources, as lupdate finds them.
QList<Key> sourceTexts()
{
    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("sources.ts"));
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(ULP_APP_SOURCES), QStringLiteral("-ts"), ts});
    EXPECT_TRUE(lupdate.waitForFinished(120000)) << qPrintable(lupdate.errorString());
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().constData();
    return readTs(readFile(ts)).keys();
}

// Source texts without a finished, non-empty translation in the given messages.
QStringList untranslated(const QList<Key>& texts, const QMap<Key, Translation>& messages)
{
    QStringList faults;
    for (const Key& key : texts) {
        const auto found = messages.constFind(key);
        if (found == messages.cend())
            faults.append(key.name() + QStringLiteral(" missing"));
        else if (!found->finished || found->forms.isEmpty() || found->forms.contains(QString()))
            faults.append(key.name() + QStringLiteral(" not translated"));
    }
    return faults;
}

// A text of the sources that means something else in some contexts: there it reads its own way.
struct Sense
{
    QString source;
    QStringList contexts;
    const char* why;
};

// Kept short: a text with one meaning has one translation wherever it stands.
const std::vector<Sense> SENSES = {
    {"Second", {"CDSTSettingDlg"}, "the second week of a month; elsewhere a unit of time"},
    {"Week", {"CDSTSettingDlg"}, "a rule by the week of a month; elsewhere the day of the week"},
    {"General", {"CEncodeMediaConfig"}, "a grade of picture quality"},
    {"General", {"CLogInfoDevice"}, "the device's general settings; elsewhere a regular recording"},
    {"Close",
     {"CRecordConfig", "CSnapConfig"},
     "a recording mode, off; elsewhere closing a window"},
    {"Stop", {"CPlaybackToolBtnPanel"}, "the playback command; elsewhere the end of an alarm"},
    {"Zoom", {"ContralPanel"}, "scales the map; elsewhere the lens zoom"},
    {"Snapshot", {"CMonitorWidget"}, "the operator's picture of a window; elsewhere the device's"},
    {"System Config", {"CDeviceConfigWidget"}, "the device's system; elsewhere the program's"},
    {"Group",
     {"CUserManagerAddGroup", "CUserManagerAddUser", "CUserManagerConfig",
      "CUserManagerDeleteGroup", "CUserManagerModifyUser"},
     "a group of the device's users; elsewhere a group of the device list"},
    {"Add Group",
     {"CLogInfoDevice"},
     "a group of the device's users; elsewhere of the device list"},
};

// Different texts of the sources that name one thing, translated alike.
const QList<QList<Key>> ONE_THING = {
    // The alarm kinds and states as the alarm settings, the client's alarm log and the alarm list
    // name them.
    {{"CAlarmGlobalConfigWidget", "Monitor Detect", {}},
     {"CLogInfoClient", "Motion Detect", {}},
     {"CModelManager", "Motion Detect", {}}},
    {{"CAlarmGlobalConfigWidget", "IO Alarm", {}},
     {"CLogInfoClient", "External", {}},
     {"CModelManager", "Exteranl", {}}},
    {{"CAlarmGlobalConfigWidget", "Camera Masking", {}},
     {"CLogInfoClient", "Camera Masking", {}},
     {"CModelManager", "Video Blind", {}}},
    {{"CLogInfoClient", "Video Analyse", {}}, {"CModelManager", "VideoAnalyse", {}}},
    {{"CLogInfoClient", "Disk Full", {}}, {"CModelManager", "Disk  Full", {}}},
    {{"CLogInfoClient", "Start", {}},
     {"CModelManager", "Happen", {}},
     {"CModelManager", "Happen ", {}}},
    {{"CLogInfoClient", "Stop", {}}, {"CModelManager", "Stop", {}}},
};

QString shown(const Translation& translation)
{
    return QLatin1Char('"') + translation.forms.join(QStringLiteral("\" / \"")) + QLatin1Char('"');
}

// The texts that read more than one way in the given messages: one text of one meaning in all its
// contexts, and the texts that name one thing. Senses and names that the messages do not hold any
// more are faults too, so that the lists do not outlive their texts.
QStringList inconsistencies(const QMap<Key, Translation>& messages,
                            const std::vector<Sense>& senses, const QList<QList<Key>>& oneThing)
{
    QStringList faults;
    // A meaning: the text with its comment, and the sense it has in its context (-1 the common
    // one).
    using Meaning = std::tuple<QString, QString, int>;
    QMap<Meaning, QMap<QStringList, QStringList>> readings;
    for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
        const Key& key = it.key();
        const auto sense = std::find_if(senses.cbegin(), senses.cend(), [&key](const Sense& s) {
            return s.source == key.source && s.contexts.contains(key.context);
        });
        const int index = sense == senses.cend() ? -1 : int(sense - senses.cbegin());
        readings[{key.source, key.comment, index}][it->forms].append(key.context);
    }
    for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
        if (it->size() < 2)
            continue;
        QStringList ways;
        for (auto way = it->cbegin(); way != it->cend(); ++way)
            ways << shown({way.key(), true}) + QStringLiteral(" in ") +
                        way->join(QStringLiteral(", "));
        faults << QLatin1Char('"') + std::get<0>(it.key()) + QStringLiteral("\" reads ") +
                      ways.join(QStringLiteral("; "));
    }
    for (const Sense& sense : senses)
        for (const QString& context : sense.contexts)
            if (!messages.contains({context, sense.source, {}}))
                faults << Key{context, sense.source, {}}.name() +
                              QStringLiteral(" of a sense is gone");
    for (const QList<Key>& names : oneThing) {
        QMap<QStringList, QStringList> ways;
        for (const Key& name : names) {
            const auto found = messages.constFind(name);
            if (found == messages.cend())
                faults << name.name() + QStringLiteral(" of one thing's names is gone");
            else
                ways[found->forms] << name.name();
        }
        if (ways.size() < 2)
            continue;
        QStringList shownWays;
        for (auto way = ways.cbegin(); way != ways.cend(); ++way)
            shownWays << shown({way.key(), true}) + QStringLiteral(" for ") +
                             way->join(QStringLiteral(", "));
        faults << QStringLiteral("one thing reads ") + shownWays.join(QStringLiteral("; "));
    }
    return faults;
}

// A term of the program: the English words that name it and, per language, its translation and
// the words that must not stand for it.
struct Term
{
    QString name;
    QRegularExpression english;
    QRegularExpression contexts; // empty: every context
    QList<Key> except;           // texts whose English words mean something else
    QList<Key> also;             // texts that name it in other words
    QString why;                 // of a term that shares its English words with another
    QMap<QString, QStringList> use;
    QMap<QString, QStringList> forbid;
    QMap<QString, QList<Key>> leaves; // texts whose translation says it without its word

    bool names(const Key& key) const
    {
        return (english.match(key.source).hasMatch() && contexts.match(key.context).hasMatch() &&
                !except.contains(key)) ||
               also.contains(key);
    }
};

// Words of the English texts that name no thing or action of the program, and why.
struct NotTerms
{
    QString why;
    QStringList words;
};

// Texts that name one thing in different places, and why they are one.
struct Names
{
    QString why;
    QList<Key> texts;
};

// The glossary: the terms, the words that are none, the pages that each need a name of their
// own, and the texts that name one thing.
struct Glossary
{
    std::vector<Term> terms;
    std::vector<NotTerms> notTerms;
    QList<Key> pages;
    std::vector<Names> names;
    QStringList faults; // of the glossary itself
};

QList<Key> readKeys(const QJsonValue& value)
{
    QList<Key> keys;
    for (const QJsonValue& key : value.toArray())
        keys.append({key[0].toString(), key[1].toString(), key[2].toString()});
    return keys;
}

QStringList readWords(const QJsonValue& value)
{
    QStringList words;
    for (const QJsonValue& word : value.toArray())
        words.append(word.toString());
    return words;
}

Glossary readGlossary(const QByteArray& json, const QStringList& languages)
{
    Glossary glossary;
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(json, &error).object();
    if (error.error != QJsonParseError::NoError)
        glossary.faults << error.errorString();
    for (const QJsonValue& value : root[QLatin1String("terms")].toArray()) {
        Term term;
        term.name = value[QLatin1String("term")].toString();
        term.english = QRegularExpression(value[QLatin1String("english")].toString(),
                                          QRegularExpression::CaseInsensitiveOption);
        term.contexts = QRegularExpression(value[QLatin1String("contexts")].toString());
        term.except = readKeys(value[QLatin1String("except")]);
        term.also = readKeys(value[QLatin1String("also")]);
        term.why = value[QLatin1String("why")].toString();
        if (!term.english.isValid() || term.english.pattern().isEmpty() || !term.contexts.isValid())
            glossary.faults << term.name + QStringLiteral(": no valid English words");
        for (const QString& language : languages) {
            const QJsonValue words = value[language];
            term.use[language] = readWords(words[QLatin1String("use")]);
            term.forbid[language] = readWords(words[QLatin1String("forbid")]);
            term.leaves[language] = readKeys(words[QLatin1String("leaves")]);
            if (term.use[language].isEmpty() || term.use[language].contains(QString()) ||
                term.forbid[language].contains(QString()))
                glossary.faults << term.name + QStringLiteral(": no word in ") + language;
        }
        glossary.terms.push_back(term);
    }
    for (const QJsonValue& value : root[QLatin1String("notTerms")].toArray())
        glossary.notTerms.push_back(
            {value[QLatin1String("why")].toString(), readWords(value[QLatin1String("words")])});
    glossary.pages = readKeys(root[QLatin1String("pages")]);
    for (const QJsonValue& value : root[QLatin1String("names")].toArray())
        glossary.names.push_back(
            {value[QLatin1String("why")].toString(), readKeys(value[QLatin1String("texts")])});
    return glossary;
}

// Whether the text holds the word other than as a part of one of the given words.
bool holdsApart(const QString& text, const QString& word, const QStringList& partOf)
{
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        const bool inside = std::any_of(partOf.cbegin(), partOf.cend(), [&](const QString& longer) {
            for (qsizetype from = std::max<qsizetype>(0, at + word.size() - longer.size());
                 from <= at; ++from)
                if (text.mid(from, longer.size()).compare(longer, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        });
        if (!inside)
            return true;
    }
    return false;
}

// The translations in the given language that name a term of the glossary with a word it forbids,
// other than as a part of one of the term's own words. Texts the glossary names that the messages
// do not hold any more are faults too, and so are the glossary's own.
QStringList forbiddenWords(const QMap<Key, Translation>& messages, const Glossary& glossary,
                           const QString& language)
{
    QStringList faults = glossary.faults;
    for (const Term& term : glossary.terms) {
        for (const Key& key : term.except + term.also)
            if (!messages.contains(key))
                faults << key.name() + QStringLiteral(" of the term ") + term.name +
                              QStringLiteral(" is gone");
        const QStringList use = term.use.value(language);
        for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
            if (!term.names(it.key()))
                continue;
            for (const QString& word : term.forbid.value(language))
                if (std::any_of(it->forms.cbegin(), it->forms.cend(),
                                [&](const QString& form) { return holdsApart(form, word, use); }))
                    faults << term.name + QStringLiteral(": ") + it.key().name() +
                                  QStringLiteral(" reads ") + shown(*it) +
                                  QStringLiteral(" with \"") + word + QStringLiteral("\", not \"") +
                                  use.join(QStringLiteral("\" or \"")) + QLatin1Char('"');
        }
    }
    return faults;
}

// Whether each form of the translation holds one of the words.
bool holdsAny(const Translation& translation, const QStringList& words)
{
    return std::all_of(
        translation.forms.cbegin(), translation.forms.cend(), [&words](const QString& form) {
            return std::any_of(words.cbegin(), words.cend(), [&form](const QString& w) {
                return form.contains(w, Qt::CaseInsensitive);
            });
        });
}

// The translations in the given language that name a term of the glossary without its word: a
// second way to say it that no forbidden word lists. A text kept as it is (a code's name) names
// nothing. A text the term's list of leaves names says it in other words; that list holds only
// such texts, so that it does not outlive them.
QStringList missingWords(const QMap<Key, Translation>& messages, const Glossary& glossary,
                         const QString& language)
{
    QStringList faults;
    for (const Term& term : glossary.terms) {
        const QStringList use = term.use.value(language);
        const QList<Key> leaves = term.leaves.value(language);
        for (const Key& key : leaves) {
            const auto found = messages.constFind(key);
            if (found == messages.cend() || !term.names(key) || holdsAny(*found, use))
                faults << term.name + QStringLiteral(": ") + key.name() +
                              QStringLiteral(" is no text that leaves its word out");
        }
        for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
            const bool keptAsItIs = it->forms == QStringList{it.key().source};
            if (!term.names(it.key()) || keptAsItIs || leaves.contains(it.key()) ||
                holdsAny(*it, use))
                continue;
            faults << term.name + QStringLiteral(": ") + it.key().name() +
                          QStringLiteral(" reads ") + shown(*it) + QStringLiteral(" without \"") +
                          use.join(QStringLiteral("\" or \"")) + QLatin1Char('"');
        }
    }
    return faults;
}

// The word of a title that begins with the given word: the word with the letters that inflect it.
// Han script does not inflect, so a title in it begins with the word itself.
QString titleWord(const QString& title, const QString& word)
{
    if (!title.startsWith(word, Qt::CaseInsensitive))
        return {};
    qsizetype end = word.size();
    while (end < title.size() && title.at(end).isLetter() &&
           title.at(end).script() != QChar::Script_Han)
        ++end;
    return title.left(end).toLower();
}

// A term or a thing named two ways in the given language: the texts of one of the glossary's
// names that do not read alike, and the titles (the pages and the names) that begin with one of a
// term's words in two forms, as a page named in the singular beside one in the plural. Names
// whose texts the messages do not hold any more are faults too.
QStringList twoWords(const QMap<Key, Translation>& messages, const Glossary& glossary,
                     const QString& language)
{
    QStringList faults;
    QList<Key> titles = glossary.pages;
    for (const Names& names : glossary.names) {
        QMap<QStringList, QStringList> ways;
        for (const Key& key : names.texts) {
            const auto found = messages.constFind(key);
            if (found == messages.cend())
                faults << key.name() + QStringLiteral(" of the names of ") + names.why +
                              QStringLiteral(" is gone");
            else
                ways[found->forms] << key.name();
            if (!titles.contains(key))
                titles << key;
        }
        if (ways.size() < 2)
            continue;
        QStringList shownWays;
        for (auto way = ways.cbegin(); way != ways.cend(); ++way)
            shownWays << shown({way.key(), true}) + QStringLiteral(" for ") +
                             way->join(QStringLiteral(", "));
        faults << names.why + QStringLiteral(" reads ") + shownWays.join(QStringLiteral("; "));
    }
    for (const Term& term : glossary.terms)
        for (const QString& word : term.use.value(language)) {
            QMap<QString, QStringList> forms;
            for (const Key& key : titles) {
                const auto found = messages.constFind(key);
                if (found == messages.cend())
                    continue;
                for (const QString& form : found->forms)
                    if (const QString begins = titleWord(form, word); !begins.isEmpty())
                        forms[begins] << key.name();
            }
            if (forms.size() < 2)
                continue;
            QStringList shownForms;
            for (auto it = forms.cbegin(); it != forms.cend(); ++it)
                shownForms << QLatin1Char('"') + it.key() + QStringLiteral("\" in ") +
                                  it->join(QStringLiteral(", "));
            faults << term.name + QStringLiteral(": the titles begin with ") +
                          shownForms.join(QStringLiteral("; "));
        }
    return faults;
}

// Every fault of the glossary's check in the given language.
QStringList glossaryFaults(const QMap<Key, Translation>& messages, const Glossary& glossary,
                           const QString& language)
{
    return forbiddenWords(messages, glossary, language) +
           missingWords(messages, glossary, language) + twoWords(messages, glossary, language);
}

// The program's vocabulary: each word of the English texts, in lower case, with the texts that
// use it; a word that one text uses alone is left out. A text standing in several contexts is one
// text.
QMap<QString, QStringList> vocabulary(const QList<Key>& texts)
{
    static const QRegularExpression wordPattern(QStringLiteral("[A-Za-z]+"));
    QMap<QString, QStringList> uses;
    for (const Key& key : texts)
        for (auto match = wordPattern.globalMatch(key.source); match.hasNext();) {
            QStringList& sources = uses[match.next().captured().toLower()];
            if (!sources.contains(key.source))
                sources << key.source;
        }
    uses.removeIf([](const auto& use) { return use.value().size() < 2; });
    return uses;
}

// The words of the vocabulary that the glossary lacks: neither a term's English words nor a word
// it tells is none. A word that two terms name needs each to say why it is a term of its own, a
// word cannot be both a term and none, and the words that are none are words of the vocabulary, so
// that the list does not outlive its texts.
QStringList lackingTerms(const QList<Key>& texts, const Glossary& glossary)
{
    QStringList faults;
    const QMap<QString, QStringList> words = vocabulary(texts);
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        const QString& word = it.key();
        const bool none =
            std::any_of(glossary.notTerms.cbegin(), glossary.notTerms.cend(),
                        [&word](const NotTerms& n) { return n.words.contains(word); });
        QStringList naming;
        bool unexplained = false;
        for (const Term& term : glossary.terms)
            if (term.english.match(word).hasMatch()) {
                naming << term.name;
                unexplained = unexplained || term.why.isEmpty();
            }
        const QString uses = QStringLiteral("\"") + word + QStringLiteral("\" (") +
                             QString::number(it->size()) + QStringLiteral(" texts, \"") +
                             it->first() + QStringLiteral("\")");
        if (naming.isEmpty() && !none)
            faults << uses + QStringLiteral(" is not in the glossary");
        else if (!naming.isEmpty() && none)
            faults << uses + QStringLiteral(" is a term and none: ") +
                          naming.join(QStringLiteral(", "));
        else if (naming.size() > 1 && unexplained)
            faults << uses + QStringLiteral(" names ") + naming.join(QStringLiteral(", ")) +
                          QStringLiteral(" with no reason for each");
    }
    for (const NotTerms& notTerms : glossary.notTerms)
        for (const QString& word : notTerms.words)
            if (!words.contains(word))
                faults << QLatin1Char('"') + word +
                              QStringLiteral("\" of notTerms is no word that two texts use");
    return faults;
}

// The names that two of the given pages share in the messages, and pages that are gone.
QStringList sharedPageNames(const QMap<Key, Translation>& messages, const QList<Key>& pages)
{
    QStringList faults;
    QMap<QStringList, QStringList> names;
    for (const Key& page : pages) {
        const auto found = messages.constFind(page);
        if (found == messages.cend())
            faults << page.name() + QStringLiteral(" of the pages is gone");
        else
            names[found->forms] << page.name();
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (it->size() > 1)
            faults << shown({it.key(), true}) + QStringLiteral(" names ") +
                          it->join(QStringLiteral(", "));
    return faults;
}

QString catalogue(const QString& name)
{
    return QStringLiteral(ULP_BUILD_BIN "/translations/") + name + QStringLiteral(".qm");
}

} // namespace

TEST(Translations, CheckFindsMissingEmptyAndUnfinishedTexts)
{
    const QString ts = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context><name>A</name>
  <message><source>Done</source><translation>Готово</translation></message>
  <message><source>Open</source><translation type="unfinished">Открыть</translation></message>
  <message><source>Empty</source><translation></translation></message>
  <message numerus="yes"><source>%n item(s)</source><translation>
    <numerusform>%n элемент</numerusform><numerusform></numerusform>
    <numerusform>%n элементов</numerusform></translation></message>
</context>
<context><name>B</name>
  <message><source>Close</source><translation>Закрыть</translation></message>
  <message><source>Close</source><comment>window</comment><translation>Закрыть окно</translation></message>
</context>
</TS>)");
    const QList<Key> texts = {{"A", "Done", {}},       {"A", "Open", {}},  {"A", "Empty", {}},
                              {"A", "%n item(s)", {}}, {"A", "Close", {}}, {"B", "Close", {}},
                              {"B", "Close", "window"}};
    EXPECT_EQ(untranslated(texts, readTs(ts)),
              QStringList({"A: \"Open\" not translated", "A: \"Empty\" not translated",
                           "A: \"%n item(s)\" not translated", "A: \"Close\" missing"}));
}

TEST(Translations, CheckFindsATextOrAThingThatReadsTwoWays)
{
    const QString ts = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context><name>A</name>
  <message><source>Apply</source><translation>套用</translation></message>
  <message><source>Blind</source><translation>視訊遮蔽</translation></message>
  <message><source>Week</source><translation>星期</translation></message>
  <message><source>Close</source><translation>關閉</translation></message>
</context>
<context><name>B</name>
  <message><source>Apply</source><translation>應用</translation></message>
  <message><source>Masking</source><translation>視訊遮擋</translation></message>
  <message><source>Week</source><translation>按週</translation></message>
  <message><source>Close</source><comment>mode</comment><translation>關</translation></message>
</context>
<context><name>C</name>
  <message><source>Apply</source><translation>套用</translation></message>
  <message><source>Week</source><translation>按週</translation></message>
  <message><source>Close</source><translation>關閉</translation></message>
</context>
</TS>)");
    const QMap<Key, Translation> messages = readTs(ts);
    // Week means another thing in B and C; Close with a comment is another text.
    const std::vector<Sense> senses = {{"Week", {"B", "C"}, "by week"}};
    EXPECT_EQ(inconsistencies(messages, senses, {}),
              QStringList({"\"Apply\" reads \"套用\" in A, C; \"應用\" in B"}));
    EXPECT_EQ(inconsistencies(messages, {}, {}),
              QStringList({"\"Apply\" reads \"套用\" in A, C; \"應用\" in B",
                           "\"Week\" reads \"按週\" in B, C; \"星期\" in A"}));
    EXPECT_EQ(
        inconsistencies(messages, senses, {{{"A", "Blind", {}}, {"B", "Masking", {}}}}).value(1),
        QStringLiteral("one thing reads \"視訊遮擋\" for B: \"Masking\"; \"視訊遮蔽\" for "
                       "A: \"Blind\""));
    EXPECT_EQ(inconsistencies(messages, {{"Week", {"D"}, "gone"}}, {{{"A", "Gone", {}}}}).mid(2),
              QStringList(
                  {"D: \"Week\" of a sense is gone", "A: \"Gone\" of one thing's names is gone"}));
}

TEST(Translations, GlossaryCheckFindsForbiddenWordsAndSharedPageNames)
{
    const QString ts = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context><name>A</name>
  <message><source>Device List</source><translation>設備列表</translation></message>
  <message><source>Storage Device</source><translation>儲存裝置</translation></message>
  <message><source>Devices</source><translation>裝置</translation></message>
  <message><source>Disk Full</source><translation>磁碟已滿</translation></message>
  <message><source>Disk Error</source><translation>硬碟錯誤</translation></message>
  <message><source>R/W Disk</source><translation>讀寫碟</translation></message>
  <message><source>Snapshot</source><translation>抓圖</translation></message>
  <message><source>Record Settings</source><translation>錄影設定</translation></message>
</context>
<context><name>B</name>
  <message><source>Snapshot</source><translation>擷取畫面</translation></message>
  <message><source>Capture</source><translation>擷取畫面</translation></message>
  <message><source>Record Config</source><translation>錄影設定</translation></message>
  <message><source>Network</source><translation>網路</translation></message>
  <message><source>Add Group</source><translation>新增分組</translation></message>
</context>
<context><name>C</name>
  <message><source>Group</source><translation>分組</translation></message>
  <message><source>User Group</source><translation>使用者群組</translation></message>
</context>
</TS>)");
    const QByteArray json = R"({
  "terms": [
    {"term": "device", "english": "\\bdevices?\\b",
     "TradChinese": {"use": ["裝置"], "forbid": ["設備"]}},
    {"term": "disk", "english": "\\bdisk\\b",
     "TradChinese": {"use": ["硬碟"], "forbid": ["磁碟", "碟"]}},
    {"term": "snapshot", "english": "\\bsnap", "except": [["B", "Snapshot"]],
     "TradChinese": {"use": ["快照"], "forbid": ["抓圖", "擷取"]}},
    {"term": "capture", "english": "\\bcapture", "also": [["B", "Snapshot"]],
     "TradChinese": {"use": ["擷取"], "forbid": ["抓圖", "快照"]}},
    {"term": "group of users", "english": "group", "contexts": "^C$",
     "TradChinese": {"use": ["群組"], "forbid": ["分組", "組"]}}
  ],
  "pages": [["A", "Record Settings"], ["B", "Record Config"], ["B", "Network"]]
})";
    const QMap<Key, Translation> messages = readTs(ts);
    const Glossary glossary = readGlossary(json, {"TradChinese"});
    EXPECT_EQ(
        forbiddenWords(messages, glossary, "TradChinese"),
        QStringList({"device: A: \"Device List\" reads \"設備列表\" with \"設備\", not \"裝置\"",
                     "disk: A: \"Disk Full\" reads \"磁碟已滿\" with \"磁碟\", not \"硬碟\"",
                     "disk: A: \"Disk Full\" reads \"磁碟已滿\" with \"碟\", not \"硬碟\"",
                     "disk: A: \"R/W Disk\" reads \"讀寫碟\" with \"碟\", not \"硬碟\"",
                     "snapshot: A: \"Snapshot\" reads \"抓圖\" with \"抓圖\", not \"快照\"",
                     "group of users: C: \"Group\" reads \"分組\" with \"分組\", not \"群組\"",
                     "group of users: C: \"Group\" reads \"分組\" with \"組\", not \"群組\""}));
    EXPECT_EQ(sharedPageNames(messages, glossary.pages),
              QStringList({"\"錄影設定\" names A: \"Record Settings\", B: \"Record Config\""}));

    // The glossary's own faults: a language without words, a text that is gone, a page that is
    // gone, and a broken file.
    const Glossary stale = readGlossary(R"({
  "terms": [{"term": "user", "english": "\\buser", "also": [["C", "Account"]],
             "TradChinese": {"use": ["使用者"], "forbid": ["用戶"]}}],
  "pages": [["C", "Home"]]
})",
                                        {"TradChinese", "Russian"});
    EXPECT_EQ(forbiddenWords(messages, stale, "TradChinese"),
              QStringList({"user: no word in Russian", "C: \"Account\" of the term user is gone"}));
    EXPECT_EQ(sharedPageNames(messages, stale.pages),
              QStringList({"C: \"Home\" of the pages is gone"}));
    EXPECT_FALSE(readGlossary("{\"terms\": [", {"TradChinese"}).faults.isEmpty());
}

TEST(Translations, GlossaryCheckFindsATermWithTwoTranslations)
{
    const QString ts = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context><name>A</name>
  <message><source>Port</source><translation>連接埠</translation></message>
  <message><source>IP/Port</source><translation>IP/埠</translation></message>
</context>
<context><name>B</name>
  <message><source>Server Port</source><translation>伺服器端口</translation></message>
  <message><source>Port</source><translation>Port</translation></message>
  <message><source>Portugal</source><translation>葡萄牙</translation></message>
  <message numerus="yes"><source>%n port(s)</source><translation>
    <numerusform>%n 個連接埠</numerusform><numerusform>%n 個埠</numerusform></translation></message>
</context>
<context><name>C</name>
  <message><source>Http Port</source><translation>HTTP連接埠</translation></message>
  <message><source>All Ports</source><translation>全部</translation></message>
</context>
</TS>)");
    // No word is forbidden: the second ways are found by the one word they lack. A text kept as
    // it is names nothing; Portugal is no port.
    const Glossary glossary = readGlossary(R"({"terms": [
  {"term": "port", "english": "\\bports?\\b",
   "TradChinese": {"use": ["連接埠"], "forbid": [],
                   "leaves": [["C", "All Ports"], ["C", "Http Port"], ["D", "Port"]]}}]})",
                                           {"TradChinese"});
    const QMap<Key, Translation> messages = readTs(ts);
    EXPECT_TRUE(forbiddenWords(messages, glossary, "TradChinese").isEmpty());
    EXPECT_EQ(missingWords(messages, glossary, "TradChinese"),
              QStringList({"port: C: \"Http Port\" is no text that leaves its word out",
                           "port: D: \"Port\" is no text that leaves its word out",
                           "port: A: \"IP/Port\" reads \"IP/埠\" without \"連接埠\"",
                           "port: B: \"%n port(s)\" reads \"%n 個連接埠\" / \"%n 個埠\" without "
                           "\"連接埠\"",
                           "port: B: \"Server Port\" reads \"伺服器端口\" without \"連接埠\""}));
}

TEST(Translations, GlossaryCheckFindsVocabularyTheGlossaryLacks)
{
    const QList<Key> texts = {
        {"A", "Main Stream", {}}, {"A", "Sub Stream", {}},  {"B", "Open the stream", {}},
        {"B", "Main Stream", {}}, {"C", "Device Port", {}}, {"C", "Save the port", {}},
        {"C", "Open Device", {}}, {"D", "Save", {}},        {"D", "Serial", {}},
    };
    // Each word used by one text alone (main, sub, serial) is no term; Main Stream in two contexts
    // is one text.
    EXPECT_EQ(vocabulary(texts).keys(),
              QStringList({"device", "open", "port", "save", "stream", "the"}));
    EXPECT_EQ(vocabulary(texts).value("stream"),
              QStringList({"Main Stream", "Sub Stream", "Open the stream"}));

    const Glossary glossary = readGlossary(R"({
  "terms": [
    {"term": "device", "english": "\\bdevices?\\b", "TradChinese": {"use": ["裝置"]}},
    {"term": "stream", "english": "stream", "TradChinese": {"use": ["串流"]}},
    {"term": "port of a device", "english": "\\bport", "why": "an address's port",
     "TradChinese": {"use": ["連接埠"]}},
    {"term": "port of a computer", "english": "\\bport", "TradChinese": {"use": ["埠"]}},
    {"term": "save", "english": "\\bsave", "TradChinese": {"use": ["儲存"]}}
  ],
  "notTerms": [{"why": "function words", "words": ["the", "save", "sub"]}]
})",
                                           {"TradChinese"});
    ASSERT_TRUE(glossary.faults.isEmpty()) << qPrintable(glossary.faults.join('\n'));
    EXPECT_EQ(lackingTerms(texts, glossary),
              QStringList({"\"open\" (2 texts, \"Open the stream\") is not in the glossary",
                           "\"port\" (2 texts, \"Device Port\") names port of a device, port "
                           "of a computer with no reason for each",
                           "\"save\" (2 texts, \"Save the port\") is a term and none: save",
                           "\"sub\" of notTerms is no word that two texts use"}));
}

TEST(Translations, GlossaryCheckFindsAThingNamedTwoWays)
{
    const QString ts = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context><name>Main</name>
  <message><source>Record Settings</source><translation>Настройки записи</translation></message>
  <message><source>Device Config</source><translation>Настройка устройств</translation></message>
  <message><source>Alarm Config</source><translation>Настройки тревог</translation></message>
  <message><source>Alarm Info</source><translation>Тревоги</translation></message>
  <message><source>Map</source><translation>Карта</translation></message>
  <message><source>Log</source><translation>Журнал</translation></message>
  <message><source>Video</source><translation>视频</translation></message>
</context>
<context><name>Rights</name>
  <message><source>Emap</source><translation>Электронная карта</translation></message>
  <message><source>ClientLog</source><translation>Журнал</translation></message>
  <message><source>VideoRight</source><translation>视频配置</translation></message>
</context>
</TS>)");
    // Настройки and Настройка are one word in two numbers; Тревоги and тревог (inside a title)
    // are no title's two beginnings. A Han word does not inflect: 视频 and 视频配置 begin alike.
    const Glossary glossary = readGlossary(R"({
  "terms": [
    {"term": "settings", "english": "setting|config", "Russian": {"use": ["настро"]}},
    {"term": "alarm", "english": "alarm", "Russian": {"use": ["тревог"]}},
    {"term": "video", "english": "video", "Russian": {"use": ["视频"]}}
  ],
  "names": [
    {"why": "the map", "texts": [["Main", "Map"], ["Rights", "Emap"]]},
    {"why": "the log", "texts": [["Main", "Log"], ["Rights", "ClientLog"]]},
    {"why": "a gone right", "texts": [["Main", "Log"], ["Rights", "Gone"]]}
  ],
  "pages": [["Main", "Record Settings"], ["Main", "Device Config"], ["Main", "Alarm Config"],
            ["Main", "Alarm Info"], ["Main", "Video"], ["Rights", "VideoRight"]]
})",
                                           {"Russian"});
    ASSERT_TRUE(glossary.faults.isEmpty()) << qPrintable(glossary.faults.join('\n'));
    EXPECT_EQ(twoWords(readTs(ts), glossary, "Russian"),
              QStringList({"the map reads \"Карта\" for Main: \"Map\"; \"Электронная карта\" for "
                           "Rights: \"Emap\"",
                           "Rights: \"Gone\" of the names of a gone right is gone",
                           "settings: the titles begin with \"настройка\" in Main: \"Device "
                           "Config\"; \"настройки\" in Main: \"Record Settings\", Main: \"Alarm "
                           "Config\""}));
}

// The shipped glossary fails on each thing that Russian named two ways, put back into the shipped
// translations one at a time.
TEST(Translations, ShippedGlossaryCatchesEachThingNamedTwoWaysInRussian)
{
    struct Case
    {
        Key key;
        QString reading;
    };
    const Case cases[] = {
        {{"CULPMainWidget", "Device Config", {}}, "Настройка устройств"},
        {{"CULPMainWidget", "Record Settings", {}}, "Настройка записи"},
        {{"CUserAuthorityWidget", "Emap", {}}, "Электронная карта"},
        {{"CUserAuthorityWidget", "ClientLog", {}}, "Журнал клиента"},
        {{"CCaptureDialog", "Device:", {}}, "Устр-во:"},
    };
    const Glossary glossary = readGlossary(
        readFile(QStringLiteral(ULP_TRANSLATION_SOURCES "/glossary.json")).toUtf8(), {"Russian"});
    const QMap<Key, Translation> shipped =
        readTs(readFile(QStringLiteral(ULP_TRANSLATION_SOURCES "/Russian.ts")));
    ASSERT_TRUE(glossaryFaults(shipped, glossary, "Russian").isEmpty());
    for (const Case& c : cases) {
        QMap<Key, Translation> messages = shipped;
        ASSERT_TRUE(messages.contains(c.key)) << qPrintable(c.key.name());
        messages[c.key].forms = {c.reading};
        const QStringList faults = glossaryFaults(messages, glossary, "Russian");
        EXPECT_TRUE(std::any_of(faults.cbegin(), faults.cend(), [&c](const QString& fault) {
            return fault.contains(c.key.name());
        })) << qPrintable(c.reading + QStringLiteral(": ") + faults.join('\n'));
    }
}

class ShippedLanguage : public testing::TestWithParam<std::string>
{
protected:
    QString tsFile() const
    {
        return QStringLiteral(ULP_TRANSLATION_SOURCES "/") + QString::fromStdString(GetParam()) +
               QStringLiteral(".ts");
    }
};

TEST_P(ShippedLanguage, TranslatesEveryTextOfTheSources)
{
    const QList<Key> texts = sourceTexts();
    ASSERT_TRUE(texts.contains(Key{"CGlobalLogic", "Unknow Error", {}}));
    ASSERT_TRUE(texts.contains(Key{"CAppLifecycle", "is runnig", {}}));

    const QStringList faults = untranslated(texts, readTs(readFile(tsFile())));
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(tsFile() + QStringLiteral(":\n  ") +
                                                faults.join(QStringLiteral("\n  ")) +
                                                QStringLiteral("\nrun the ulp_translations_update "
                                                               "target and translate them"));
}

TEST_P(ShippedLanguage, TranslatesEachTextOneWayWhereverItStands)
{
    const QStringList faults = inconsistencies(readTs(readFile(tsFile())), SENSES, ONE_THING);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(tsFile() + QStringLiteral(":\n  ") +
                                                faults.join(QStringLiteral("\n  ")));
}

TEST_P(ShippedLanguage, NamesEachTermOfTheGlossaryItsOneWay)
{
    const QString language = QString::fromStdString(GetParam());
    const Glossary glossary = readGlossary(
        readFile(QStringLiteral(ULP_TRANSLATION_SOURCES "/glossary.json")).toUtf8(), {language});
    ASSERT_FALSE(glossary.terms.empty());
    const QMap<Key, Translation> messages = readTs(readFile(tsFile()));
    const QStringList faults = glossaryFaults(messages, glossary, language);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(tsFile() + QStringLiteral(":\n  ") +
                                                faults.join(QStringLiteral("\n  ")));
}

TEST_P(ShippedLanguage, GlossaryHoldsTheVocabularyOfItsTexts)
{
    const Glossary glossary =
        readGlossary(readFile(QStringLiteral(ULP_TRANSLATION_SOURCES "/glossary.json")).toUtf8(),
                     {QString::fromStdString(GetParam())});
    const QStringList faults = lackingTerms(readTs(readFile(tsFile())).keys(), glossary);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(QStringLiteral("glossary.json:\n  ") +
                                                faults.join(QStringLiteral("\n  ")));
}

TEST_P(ShippedLanguage, GivesEachPageANameOfItsOwn)
{
    const Glossary glossary =
        readGlossary(readFile(QStringLiteral(ULP_TRANSLATION_SOURCES "/glossary.json")).toUtf8(),
                     {QString::fromStdString(GetParam())});
    ASSERT_FALSE(glossary.pages.isEmpty());
    const QStringList faults = sharedPageNames(readTs(readFile(tsFile())), glossary.pages);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(tsFile() + QStringLiteral(":\n  ") +
                                                faults.join(QStringLiteral("\n  ")));
}

TEST_P(ShippedLanguage, BuiltCatalogueTranslatesTheSourcesTexts)
{
    const QMap<Key, Translation> messages = readTs(readFile(tsFile()));
    QTranslator translator;
    ASSERT_TRUE(translator.load(catalogue(QString::fromStdString(GetParam()))));
    for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
        // One is the first plural form in each of the languages.
        const int n = it->forms.size() > 1 ? 1 : -1;
        const QByteArray context = it.key().context.toUtf8();
        const QByteArray source = it.key().source.toUtf8();
        const QByteArray comment = it.key().comment.toUtf8();
        EXPECT_EQ(translator.translate(context.constData(), source.constData(),
                                       comment.isEmpty() ? nullptr : comment.constData(), n),
                  it->forms.value(0))
            << qPrintable(it.key().name());
    }
}

INSTANTIATE_TEST_SUITE_P(Translations, ShippedLanguage, testing::ValuesIn(LANGUAGES),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

TEST(Translations, CataloguesTranslateKnownTexts)
{
    struct Case
    {
        QString catalogue;
        const char* context;
        const char* source;
        QString expected;
    };
    const Case cases[] = {
        {"SimpChinese", "CGlobalLogic", "Unknow Error", "未知错误"},
        {"TradChinese", "CGlobalLogic", "Unknow Error", "未知錯誤"},
        {"Russian", "CGlobalLogic", "Unknow Error", "Неизвестная ошибка"},
        {"Russian", "CAppLifecycle", "is runnig", "уже запущен"},
        // Qt's own texts, as the boxes' buttons show them.
        {"SimpChinese_Qt", "QDialogButtonBox", "OK", "确定"},
        {"TradChinese_Qt", "QDialogButtonBox", "OK", "確定"},
        {"Russian_Qt", "QPlatformTheme", "Cancel", "Отмена"},
    };
    for (const Case& c : cases) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(catalogue(c.catalogue))) << qPrintable(c.catalogue);
        EXPECT_EQ(translator.translate(c.context, c.source), c.expected) << qPrintable(c.catalogue);
    }
}
