// The settings key port's contract, one typed suite for every adapter: the fake of
// tests/support, the Linux settings file, the Windows registry key. A binary instantiates
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, SettingsKeyContract, ::testing::Types<Harness...>,
//                                  HarnessName);
// A harness is default-constructible, owns a key that does not exist yet, and offers:
//   static constexpr const char* kName;     the name of the adapter in the test names
//   SettingsKey& key();                      the adapter under test
//   SettingsKey& another();                  a second adapter on the same key (to read back
//                                            what the first one stored; may be the same object)
//   void storeOtherType(const std::string& name);   a value that is not a text, from outside
//   static constexpr bool kHasExpandText;    whether the store knows expandable texts
//   void storeExpandText(const std::string& name, const std::string& text);   (if it does)
//   std::pair<std::string, std::string> refusedValue();   a name and text that store refuses
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ports/settings_key.h"
#include "support/contract/harness_name.h"

namespace dorvane::testing {

template <typename Harness>
class SettingsKeyContract : public ::testing::Test {
  protected:
    using Status = StoredValue::Status;
    Harness harness;
    SettingsKey& key = harness.key();

    void createKey() {
        ASSERT_TRUE(key.create());
        ASSERT_TRUE(key.open());
    }
    // What a fresh opening of the key reads for this name.
    StoredValue readBack(const std::string& name) {
        key.close();
        SettingsKey& other = harness.another();
        EXPECT_TRUE(other.open());
        StoredValue value = other.query(name);
        other.close();
        EXPECT_TRUE(key.open());
        return value;
    }
};

TYPED_TEST_SUITE_P(SettingsKeyContract);

TYPED_TEST_P(SettingsKeyContract, MissingKeyReadsNothingAndRefusesWritesUntilCreated) {
    using Status = StoredValue::Status;
    SettingsKey& key = this->key;
    EXPECT_FALSE(key.open());
    EXPECT_EQ(key.query("Alarme").status, Status::Missing);
    EXPECT_FALSE(key.write("Alarme", "Activée"));
    EXPECT_FALSE(key.writeAll({{"Alarme", "Activée"}, {"Heure", "07"}}));
    EXPECT_FALSE(key.remove("Alarme"));
    EXPECT_FALSE(key.open()) << "a refused write must not create the key";

    ASSERT_TRUE(key.create());
    ASSERT_TRUE(key.open());
    EXPECT_EQ(key.query("Alarme").status, Status::Missing) << "a created key is empty";
    EXPECT_TRUE(key.write("Alarme", "Activée"));
    EXPECT_TRUE(key.create()) << "creating an existing key keeps it";
    ASSERT_TRUE(key.open());
    EXPECT_EQ(key.query("Alarme").data, "Activée");
}

TYPED_TEST_P(SettingsKeyContract, MissingValueIsMissingAndRemovingOneIsNoError) {
    using Status = StoredValue::Status;
    this->createKey();
    SettingsKey& key = this->key;
    EXPECT_EQ(key.query("Décalage").status, Status::Missing);
    EXPECT_TRUE(key.remove("Décalage"));
    ASSERT_TRUE(key.write("Décalage", "3"));
    ASSERT_TRUE(key.write("Heure", "07"));
    EXPECT_TRUE(key.remove("Décalage"));
    EXPECT_EQ(this->readBack("Décalage").status, Status::Missing);
    EXPECT_EQ(this->readBack("Heure").data, "07") << "removing one value keeps the others";
}

// Every stored form of the clock's values, written in one batch and read by another opening.
TYPED_TEST_P(SettingsKeyContract, TextsReadBackByteForByte) {
    using Status = StoredValue::Status;
    this->createKey();
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Alarme", "Activée"},
        {"Démarrage", "Automatique"},
        {"Position", "Libre"},
        {"Haut", "-35"},
        {"Gauche", "-2147483648"},
        {"Boucle", "Désactivée"},
        {"Son", "C:\\Users\\Zoë\\Musique\\réveil #1; [matin].mp3"},
        {"Heure", "07"},
        {"Minutes", "05"},
        {"Couleur", "Anthracite"},
        {"Bouton", "Masqué"},
        {"Décalage", "-1"},
        {"Vide", ""},
        {"Casse", "activée "},
        {"Signes", "Ooops ! Erreur d'écriture — « € » ü ß"},
    };
    ASSERT_TRUE(this->key.writeAll(values));
    for (const auto& [name, text] : values) {
        const StoredValue value = this->readBack(name);
        EXPECT_EQ(value.status, Status::Text) << name;
        EXPECT_EQ(value.data, text) << name;
    }
}

TYPED_TEST_P(SettingsKeyContract, RewritingAValueReplacesItAndATextEndsAtAZeroByte) {
    this->createKey();
    SettingsKey& key = this->key;
    ASSERT_TRUE(key.write("Son", "C:\\a.wav"));
    ASSERT_TRUE(key.write("Couleur", "Pomme"));
    ASSERT_TRUE(key.write("Son", std::string("C:\\b.wav\0C:\\c.wav", 17)));
    EXPECT_EQ(this->readBack("Son").data, "C:\\b.wav");
    EXPECT_EQ(this->readBack("Couleur").data, "Pomme");
}

TYPED_TEST_P(SettingsKeyContract, ValueThatIsNoTextIsOtherType) {
    this->createKey();
    this->harness.storeOtherType("Haut");
    EXPECT_EQ(this->readBack("Haut").status, StoredValue::Status::OtherType);
}

TYPED_TEST_P(SettingsKeyContract, ExpandableTextReadsBackUnexpanded) {
    if constexpr (!TypeParam::kHasExpandText) {
        GTEST_SKIP() << "this store has no expandable texts";
    } else {
        this->createKey();
        this->harness.storeExpandText("Son", "%SystemRoot%\\Media\\réveil.wav");
        const StoredValue value = this->readBack("Son");
        EXPECT_EQ(value.status, StoredValue::Status::ExpandText);
        EXPECT_EQ(value.data, "%SystemRoot%\\Media\\réveil.wav");
    }
}

TYPED_TEST_P(SettingsKeyContract, RefusedWriteStoresNothingNotEvenTheRestOfItsBatch) {
    using Status = StoredValue::Status;
    this->createKey();
    SettingsKey& key = this->key;
    const auto [name, text] = this->harness.refusedValue();
    EXPECT_FALSE(key.write(name, text));
    EXPECT_EQ(this->readBack(name).status, Status::Missing);
    EXPECT_FALSE(key.writeAll({{"Alarme", "Activée"}, {name, text}, {"Heure", "07"}}));
    EXPECT_EQ(this->readBack("Alarme").status, Status::Missing);
    EXPECT_EQ(this->readBack("Heure").status, Status::Missing);
}

// What a refused write was to replace stays as it was, alone or in a batch.
TYPED_TEST_P(SettingsKeyContract, RefusedWriteKeepsTheValueStoredBefore) {
    this->createKey();
    SettingsKey& key = this->key;
    ASSERT_TRUE(key.write("Son", "C:\\avant.wav"));  // before the store refuses anything
    const auto [name, text] = this->harness.refusedValue();
    ASSERT_EQ(name, "Son") << "the value held before is stored under \"Son\"";
    EXPECT_FALSE(key.write(name, text));
    EXPECT_EQ(this->readBack(name).data, "C:\\avant.wav");
    EXPECT_FALSE(key.writeAll({{"Alarme", "Activée"}, {name, text}}));
    EXPECT_EQ(this->readBack(name).data, "C:\\avant.wav");
}

TYPED_TEST_P(SettingsKeyContract, ClosedKeyNeitherReadsNorWrites) {
    using Status = StoredValue::Status;
    this->createKey();
    SettingsKey& key = this->key;
    ASSERT_TRUE(key.write("Alarme", "Activée"));
    key.close();
    EXPECT_EQ(key.query("Alarme").status, Status::Missing);
    EXPECT_FALSE(key.write("Alarme", "Désactivée"));
    ASSERT_TRUE(key.open());
    EXPECT_EQ(key.query("Alarme").data, "Activée");
}

REGISTER_TYPED_TEST_SUITE_P(SettingsKeyContract, MissingKeyReadsNothingAndRefusesWritesUntilCreated,
                            MissingValueIsMissingAndRemovingOneIsNoError, TextsReadBackByteForByte,
                            RewritingAValueReplacesItAndATextEndsAtAZeroByte,
                            ValueThatIsNoTextIsOtherType, ExpandableTextReadsBackUnexpanded,
                            RefusedWriteStoresNothingNotEvenTheRestOfItsBatch,
                            RefusedWriteKeepsTheValueStoredBefore, ClosedKeyNeitherReadsNorWrites);

}  // namespace dorvane::testing
