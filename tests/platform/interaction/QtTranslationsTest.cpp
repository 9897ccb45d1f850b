/*
 * Installs the Qt translation for a country code, builds a standard button box and compares its
 * labels with the expected Chinese. A last box, built after the translators are gone, must read
 * English again.
 */
#include "platform/interaction/ui/QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

namespace vyr {
namespace {

// Qt's own buttons speak the program's Chinese: traditional at home,
// simplified in mainland mode.
TEST(QtTranslationsTest, QtsOwnButtonsSpeakTheProgramsChinese) {
  struct Case {
    const char* countryCode;
    const char* cancel;
    const char* save;
  };
  for (const Case& c : {Case{"886", "取消", "儲存"}, Case{"86", "取消", "保存"}}) {
    QTranslator* translator = InstallQtTranslations(c.countryCode);
    ASSERT_NE(translator, nullptr) << "qt6-translations-l10n (scripts/install-deps.sh)";
    // Built after the install, so its labels are looked up through the new translator.
    QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel)) << c.countryCode;
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QString::fromUtf8(c.save)) << c.countryCode;
    // The returned translator is the caller's to remove and delete; left installed, it would
    // colour the next case and the English check.
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  QDialogButtonBox english(QDialogButtonBox::Cancel);
  EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text(), "Cancel") << "nothing stays installed";
}

}  // namespace
}  // namespace vyr
