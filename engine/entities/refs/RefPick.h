// The hit test of one entity shown through an insertion chain, shared by
// block references and external references: nested references are walked
// one level deeper, texts character by character, other entities by their
// outline in the scratch display buffer.
#pragma once

struct CGeInsXform;
struct CGeRect;
class DrDbEntity;

bool HitThroughChain(DrDbEntity& entity, const CGeRect& rect, bool crossing, bool insideFill,
                     const CGeInsXform* chain);
// Texts and arc texts: with a point pick the character under it is found
// by its box and tested alone at the window's detail.
bool HitTextThroughChain(DrDbEntity& entity, const CGeRect& rect, bool crossing, bool insideFill,
                         const CGeInsXform* chain);
