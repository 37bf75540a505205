#include "purchasing/purchase_forms.h"
#include "platform/ui/form_registry.h"
#include "purchasing/gongying_jz.h"
#include "purchasing/purchase_dan.h"
#include "purchasing/purchase_dan_look.h"
#include "purchasing/purchase_manger.h"
#include "purchasing/purchase_select_product.h"
#include "purchasing/jinhuo_huizong.h"
#include "purchasing/jinhuo_report.h"

namespace purchasing {

void createPurchaseForms(shell::AppContext& context) {
    // Top-level windows without a parent, built when first opened (each
    // registers itself as it is built) and kept until exit.
    using ui::FormRegistry;
    FormRegistry::addFactory(QStringLiteral("TJinHuoDan"), [] { return new TJinHuoDan; });
    FormRegistry::addFactory(QStringLiteral("TJinhuo_SelectProduct"), [] { return new TJinhuo_SelectProduct; });
    FormRegistry::addFactory(QStringLiteral("TJinHuoDan_Look"), [] { return new TJinHuoDan_Look; });
    FormRegistry::addFactory(QStringLiteral("TJinHuoManger"), [&context] { return new TJinHuoManger(context); });
    FormRegistry::addFactory(QStringLiteral("TGongyingJZ"), [] { return new TGongyingJZ; });
    FormRegistry::addFactory(QStringLiteral("TJinhuohuizong"), [] { return new TJinhuohuizong; });
    FormRegistry::addFactory(QStringLiteral("TJinhuoReport"), [] { return new TJinhuoReport; });
}

}  // namespace purchasing
