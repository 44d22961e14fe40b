// The names of the stored values and the words they hold, exactly as stored.
#pragma once

namespace dorvane {

// Each name is the key under which a value is read and written, so changing a text here makes
// values stored under the old one read as missing.
inline constexpr const char* kDecalage = "Décalage";
inline constexpr const char* kAlarme = "Alarme";
inline constexpr const char* kDemarrage = "Démarrage";
inline constexpr const char* kPosition = "Position";
inline constexpr const char* kHaut = "Haut";
inline constexpr const char* kGauche = "Gauche";
inline constexpr const char* kBoucle = "Boucle";
inline constexpr const char* kSon = "Son";
inline constexpr const char* kHeure = "Heure";
inline constexpr const char* kMinutes = "Minutes";
inline constexpr const char* kCouleur = "Couleur";
inline constexpr const char* kBouton = "Bouton";

// These words are stored as the values' text; comparing with them needs the same bytes, accents
// included, so the file's encoding matters.
inline constexpr const char* kActivee = "Activée";
inline constexpr const char* kDesactivee = "Désactivée";
inline constexpr const char* kAutomatique = "Automatique";
inline constexpr const char* kManuel = "Manuel";
inline constexpr const char* kLibre = "Libre";
inline constexpr const char* kMasque = "Masqué";
inline constexpr const char* kAffiche = "Affiché";

}  // namespace dorvane
