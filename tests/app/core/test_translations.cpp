// The program's translations: every text the app/ sources pass to tr() has a finished
// translation in each shipped language, one text reads one way wherever it stands, and the built
// catalogues beside the program translate.
#include <QFile>
#include <QMap>
#include <QProcess>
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
