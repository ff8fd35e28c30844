// Every state query of a solved story in one include: presence and sight, life and death,
// love, feelings, beliefs, and the crown, cage, treasure and wine.
#pragma once

#include "story/presence_queries.h"
#include "story/life_queries.h"
#include "story/love_queries.h"
#include "story/feeling_queries.h"
#include "story/possession_queries.h"
#include "story/belief_queries.h"
