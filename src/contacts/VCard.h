#pragma once

#include "Contact.h"

namespace ravik {

// Whether the bytes are an address book's cards (vCard).
bool looksLikeVCard(const QByteArray& bytes);

// Every card of a vCard file, versions 2.1, 3.0 and 4.0: folded lines, quoted-printable and
// base64 values, the character set each value names (Android writes Turkish names in
// quoted-printable UTF-8), FN or else N or ORG as the name, every TEL, ADR (home; work),
// BDAY with or without a year, NOTE, EMAIL (as a note) and PHOTO (inline). A card this
// program wrote (UID urn:ravikpro:) gives back its notes, fee, payment and work log. Throws
// Error when a card is not closed or a line is not a vCard line.
ContactFile readVCards(const QByteArray& bytes);

} // namespace ravik
