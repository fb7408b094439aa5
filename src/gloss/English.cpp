/*
 * Supplies the English captions for the texts Gloss.cpp finds on the screen. Its captionOf looks a
 * text up here by exact match, filled then puts the numbers read from the screen in place of the
 * caption's # marks, and english() hands out the whole set as the default language.
 */
#include "gloss/Gloss.h"

namespace morvidan {

namespace {

// Every text of the game, as it stands on the screen, in plain English.
constexpr Gloss englishTexts[] = {
    {"CEKEJ - INICIALIZACE", "Measuring this machine's speed, please wait."},
    {"ZLATO: # OZS.", "Gold: # oz."},
    {"PENIZE  $#", "Money: $#."},
    {"GM $#", "Gold price: $# an oz."},
    {"BANKA:[\x04]", "In the bank."},
    {"ZLATY VALOUN, # OZS.", "Gold nugget: # oz."},
    {"PODZEMNI PRAMEN !", "Underground spring: the passages from here down are flooded."},
    {"SESUV !!!", "Landslide! The open passages around you filled with earth."},
    {"ZTRATIL JSI SVOJE ZLATO !", "Landslide! You lost your gold."},
    {"PISKOVEC, SNADNE KOPANI", "Sandstone: easy digging, 4 paid."},
    {"SKALA !  DALE TO NEJDE !", "Rock: you cannot dig this way."},
    {"C E K E J  !!!", "Please wait: new deposits are being hidden."},
    {"$$$$$$$$", "Selling your gold at the bank."},
    {"KONTO  $#", "Account: $#. You have won!"},
    {"ZBANKROTOVAL JSI  !!!", "You have gone bankrupt. Game over."},
    {"VYHRAL JSI !!!", "You have won!"},
    {"TED MUZES VSE PRODAT", "Now you can sell it all"},
    {"VELIKE SPOLECNOSTI", "to a big company."},
    {"TABULKA VITEZU", "Winners' table."},
    {"Skore :#", "Your score: #."},
    {"Gratuluji ! - Napis sve jmeno.", "Well done! Type your name, Enter to finish, Esc to start again."},
    {"KONEC HRY     Dalsi hra   (A/N): ", "Game over. Another game? A = yes, N = no."},
};

// The values are positional and must follow the field order of Language. All after the first are
// string views, so two swapped lines would still compile and show the wrong caption.
constexpr Language englishLanguage{
    englishTexts,
    "Lift lost to water.",
    "Lift lost under earth.",
    "Water under the lift.",
    "Water bars the lift's door.",
    "Underground spring: the passages from here down are flooded.",
    "Gold sold. Money: $#.",
};

}  // namespace

// The reference is to a constant with static storage, so a Captioner can keep it for its whole
// life.
const Language& english() { return englishLanguage; }

}  // namespace morvidan
