// The physics layer in one include: rigid bodies, colliders, collision
// layers, contacts, raycasts and the system that steps them.
#pragma once
#include "engine/physics/collider.h"
#include "engine/physics/collision_layers.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
