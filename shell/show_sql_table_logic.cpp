/*
 * Works out how a grid shows a query result whose columns are not known beforehand. resultColumns
 * goes through the fields in order: it gets each caption from displayTitle, passes that caption to
 * hiddenTitle, and then picks one footer. numericColumn reads the rows only when no earlier footer
 * rule has applied. Nothing is kept between calls.
 */
#include "shell/show_sql_table_logic.h"
#include "platform/ui/numeric_value.h"

namespace shell {

QString displayTitle(const QString& title, const SettingsState& s) {
    static const std::pair<const char16_t*, QString SettingsState::*> names[] = {
        {u"单价", &SettingsState::DanjiaCaption},     {u"批发价", &SettingsState::PifajiaCaption},
        {u"会员价", &SettingsState::HuiyuanjiaCaption}, {u"品名", &SettingsState::PinmingCaption},
        {u"规格", &SettingsState::GuigeCaption},      {u"备注", &SettingsState::BeizhuCaption},
        {u"颜色", &SettingsState::YanseCaption},      {u"尺码", &SettingsState::ChimaCaption},
        {u"条码", &SettingsState::TiaomaCaption},     {u"批次", &SettingsState::PiciCaption},
    };
    // A caption left empty in the settings falls back to the field's own name, so a column never
    // ends up untitled through renaming.
    for (const auto& [field, caption] : names)
        if (title == QStringView(field)) return (s.*caption).isEmpty() ? title : s.*caption;
    return title;
}

bool hiddenTitle(const QString& shownTitle, const SettingsState& s) {
    if (s.HideColorSize && (shownTitle == u"颜色" || shownTitle == u"尺码")) return true;
    return s.HideBatch && shownTitle == u"批次";
}

bool numericColumn(const db::Query& result, int field) {
    for (int r = 0; r < result.recordCount(); ++r) {
        const QVariant v = result.value(r, field);
        // The first non-null value decides: null, null, 12.5 makes the column numeric, and later
        // rows are not looked at.
        if (!v.isNull()) return ui::isNumericValue(v);
    }
    // No rows, or nothing but nulls, means no sum.
    return false;
}

std::vector<ResultColumn> resultColumns(const db::Query& result, const SettingsState& s,
                                        int avgCol1, int avgCol2, const QStringList& unsummed) {
    const QStringList& fields = result.fieldNames();
    std::vector<ResultColumn> columns;
    columns.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        ResultColumn c;
        c.field = fields[i];
        c.title = displayTitle(fields[i], s);
        c.visible = !hiddenTitle(c.title, s);
        // The order matters: column 0 holds the label even if it has figures, so an average index
        // of 0 means none. An average also wins over `unsummed`.
        if (i == 0)
            c.footerText = QStringLiteral("合计：");
        else if (i == avgCol1 || i == avgCol2)
            c.footer = ui::Footer::Average;
        else if (!unsummed.contains(fields[i], Qt::CaseInsensitive) && numericColumn(result, i))
            c.footer = ui::Footer::Sum;
        columns.push_back(c);
    }
    return columns;
}

}  // namespace shell
