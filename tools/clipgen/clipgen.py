#!/usr/bin/env python3
"""Writes the game's animation clips into assets/animations/ as <name>.anim.json.

The clips are authored here as poses on the character rig (see src/content/RigLayout.h
for the joints and their rest angles) and keyed in time; the output is committed, so the build
does not need Python. Run from anywhere: python3 tools/clipgen/clipgen.py

With --check nothing is written: it exits with 1, naming the clips, when a committed clip differs
from what this file makes, is missing, or is a clip file this file does not make. The test suite
runs the check, so an edit here without its output (or the other way round) does not go unseen.

Conventions of the rig (it faces +z; its left is -x):
  - rotations are Euler degrees applied z, then x, then y, as offsets from the rest angles;
  - a limb hangs along -y from its joint: x < 0 swings it forwards, z < 0 swings the left
    limb outwards (z > 0 the right one);
  - head and spine: x > 0 bends forwards (looks down), y > 0 turns towards the character's
    right (+x), z > 0 tilts the top towards its left (-x).
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "animations"))

S1 = "RIG/BIND/spine1_JNT"
S2 = S1 + "/spine2_JNT"
S3 = S2 + "/spine3_JNT"
PATHS = {
    "s1": S1,
    "s2": S2,
    "s3": S3,
    "head": S3 + "/head_JNT",
    "shL": S3 + "/shoulderL_JNT",
    "shR": S3 + "/shoulderR_JNT",
    "hipL": "RIG/BIND/hipL_JNT",
    "hipR": "RIG/BIND/hipR_JNT",
}
ARM_SPLAY = 28.0
LEG_SPLAY = 4.0
REST = {
    "shL": (0, 0, -ARM_SPLAY),
    "shR": (0, 0, ARM_SPLAY),
    "hipL": (0, 0, -LEG_SPLAY),
    "hipR": (0, 0, LEG_SPLAY),
}
JOINTS = list(PATHS.keys())
# "rig" is the position offset of RIG (hops, sways); "turn" its rotation.


# ---- pose arithmetic -------------------------------------------------------------------------

def P(**kw):
    return {k: tuple(float(x) for x in v) for k, v in kw.items()}


def add(*poses):
    out = {}
    for p in poses:
        for k, v in p.items():
            a = out.get(k, (0.0, 0.0, 0.0))
            out[k] = (a[0] + v[0], a[1] + v[1], a[2] + v[2])
    return out


def scale(p, f):
    return {k: (v[0] * f, v[1] * f, v[2] * f) for k, v in p.items()}


def lerp(a, b, t):
    return add(scale(a, 1 - t), scale(b, t))


SWAP = {"shL": "shR", "shR": "shL", "hipL": "hipR", "hipR": "hipL"}


def mirror(p):
    """The same pose with left and right exchanged."""
    out = {}
    for k, v in p.items():
        if k == "rig":
            out[k] = (-v[0], v[1], v[2])
        else:
            out[SWAP.get(k, k)] = (v[0], -v[1], -v[2])
    return out


N = {}  # standing at rest


class Clip:
    def __init__(self, name, wrap="once"):
        self.name = name
        self.wrap = wrap
        self.keys = []  # (time, pose)
        self.extra = []  # transforms of other objects: (path, channel, keys)
        self.length = None

    def at(self, t, pose):
        self.keys.append((float(t), pose))
        return self

    def osc(self, t0, t1, count, a, b):
        """Alternates between poses a and b, `count` swings from t0 to t1 (a at t0)."""
        for i in range(count + 1):
            self.at(t0 + (t1 - t0) * i / count, a if i % 2 == 0 else b)
        return self

    def to_json(self):
        times = sorted({t for t, _ in self.keys})
        transforms = []
        if self.keys:
            used = set()
            for _, p in self.keys:
                used.update(p.keys())
            # Every joint is keyed, so a clip always sets the whole pose and nothing of the
            # clip before it lingers.
            pose_at = {}
            for t, p in self.keys:
                pose_at[t] = p  # a later key at the same time wins
            rig_pos, rig_rot = [], []
            for t in times:
                p = pose_at[t]
                v = p.get("rig", (0, 0, 0))
                rig_pos.append([t, r(v[0]), r(v[1]), r(v[2])])
                v = p.get("turn", (0, 0, 0))
                rig_rot.append([t, r(v[0]), r(v[1]), r(v[2])])
            transforms.append({"path": "RIG", "position": rig_pos, "rotation": rig_rot})
            for j in JOINTS:
                keys = []
                rest = REST.get(j, (0, 0, 0))
                for t in times:
                    v = pose_at[t].get(j, (0, 0, 0))
                    keys.append([t, r(rest[0] + v[0]), r(rest[1] + v[1]), r(rest[2] + v[2])])
                transforms.append({"path": PATHS[j], "rotation": keys})
        for path, channel, keys in self.extra:
            transforms.append({"path": path, channel: [[k[0]] + [r(x) for x in k[1:]] for k in keys]})
        length = self.length
        if length is None:
            all_times = times + [k[0] for _, _, keys in self.extra for k in keys]
            length = max(all_times)
        return {
            "name": self.name,
            "length": r(length),
            "wrapMode": self.wrap,
            "frameRate": 30,
            "interpolation": "smooth",
            "transforms": transforms,
        }


def r(x):
    return round(float(x), 4)


CLIPS = []


def clip(name, wrap="once"):
    c = Clip(name, wrap)
    CLIPS.append(c)
    return c


# ---- a vocabulary of poses -------------------------------------------------------------------

# Arms (left; the right ones are mirrors).
ARM_UP_L = P(shL=(0, 0, -112))            # up and out, clear of the head
ARM_OUT_L = P(shL=(0, 0, -62))            # straight out sideways
ARM_FWD_L = P(shL=(-80, 0, 20))           # held out in front
ARM_DOWN_IN_L = P(shL=(-20, 0, 20))       # hanging in front of the hip
ARM_BACK_L = P(shL=(25, 0, -4))
HAND_ON_HEAD_L = P(shL=(-20, 0, -150))    # hand up on top of the head
HAND_TO_MOUTH_L = P(shL=(-115, 25, 30))
HAND_ON_TUMMY_L = P(shL=(-40, 28, 28))
HIP_HAND_L = P(shL=(0, 0, -38))           # elbow-out akimbo stand-in

def R(p):
    return mirror(p)

ARMS_UP = add(ARM_UP_L, R(ARM_UP_L))
ARMS_OUT = add(ARM_OUT_L, R(ARM_OUT_L))
ARMS_FWD = add(ARM_FWD_L, R(ARM_FWD_L))

LOOK_DOWN = P(head=(14, 0, 0))
LOOK_UP = P(head=(-16, 0, 0))
LOOK_LEFT = P(head=(0, -30, 0))    # towards its left
LOOK_RIGHT = P(head=(0, 30, 0))
TILT_L = P(head=(0, 0, 12))
TILT_R = P(head=(0, 0, -12))
LEAN_FWD = P(s1=(10, 0, 0), s2=(4, 0, 0))
LEAN_BACK = P(s1=(-8, 0, 0), s2=(-4, 0, 0))
LEAN_L = P(s1=(0, 0, 7), s2=(0, 0, 3))
LEAN_R = mirror(LEAN_L)
BOUNCE = P(rig=(0, 0.012, 0))
HOP = P(rig=(0, 0.04, 0))
DIP = P(rig=(0, -0.006, 0), s1=(4, 0, 0))
BREATH_IN = P(s1=(-2, 0, 0), s3=(-2, 0, 0), shL=(0, 0, -4), shR=(0, 0, 4), rig=(0, 0.003, 0))

# The zoom poses: what the character holds while the camera looks at one part. The painting
# freezes use the same poses, so the part does not move when a stroke begins.
HEAD_POSE = add(P(head=(5, 0, 0), s1=(-2, 0, 0)), P(shL=(6, 0, 6)), R(P(shL=(6, 0, 6))))
CHEST_POSE = add(P(s1=(-6, 0, 0), s2=(-3, 0, 0), head=(12, 0, 0)), P(shL=(22, 0, -10)), R(P(shL=(22, 0, -10))))
# The left arm reaches forwards and a little out, in front of the tummy where the arm camera
# looks, and far enough from it to stay in sight while the child turns the character as far as
# the arm zoom allows.
ARML_POSE = add(P(s1=(8, 0, 0), head=(14, 10, 0), shL=(-55, 30, 20), shR=(8, 0, 2)))
ARMR_POSE = mirror(ARML_POSE)
LEGS_POSE = add(P(s1=(5, 0, 0), head=(16, 0, 0), hipL=(0, 0, -2), hipR=(0, 0, 2)),
                P(shL=(0, 0, -10)), R(P(shL=(0, 0, -10))))

ZOOMS = {
    "Head": HEAD_POSE,
    "Chest": CHEST_POSE,
    "LeftArm": ARML_POSE,
    "RightArm": ARMR_POSE,
    "Legs": LEGS_POSE,
}


def overshoot(a, b, f=0.12):
    """A pose a little past b on the way from a: the settle of a lively move."""
    return add(b, scale(add(b, scale(a, -1)), f))


# ---- zoom poses: start, hold, stop, idles, freeze --------------------------------------------

for region, pose in ZOOMS.items():
    start = clip("Pose%sStart" % region)
    start.at(0, N).at(0.18, add(DIP, scale(pose, 0.2))).at(0.62, overshoot(N, pose)).at(1.0, pose)
    hold = clip("Pose%sLoop" % region, "loop")
    hold.at(0, pose).at(1.3, add(pose, scale(BREATH_IN, 1.5))).at(2.6, pose)
    stop = clip("Pose%sStop" % region)
    stop.at(0, pose).at(0.35, overshoot(pose, N, 0.08)).at(0.7, N)
    freeze = clip("Pose%sFreeze" % region)
    freeze.at(0, pose).at(0.25, pose)

# Little moves while the head is looked at; each returns to the held pose.
h = HEAD_POSE
clip("PoseHeadLoop2").at(0, h).at(0.5, add(h, TILT_L)).at(1.3, add(h, TILT_L)).at(1.8, h)
clip("PoseHeadLoop3").at(0, h).at(0.4, add(h, LOOK_LEFT, scale(LOOK_UP, 0.3))).at(1.1, add(h, LOOK_LEFT)) \
    .at(1.5, add(h, LOOK_RIGHT, scale(LOOK_UP, 0.3))).at(2.2, add(h, LOOK_RIGHT)).at(2.7, h)
clip("PoseHeadLoop4").osc(0, 1.2, 4, h, add(h, P(head=(-6, 0, 0)), BOUNCE)).at(1.6, h)
clip("PoseHeadLoop5").at(0, h).at(0.5, add(h, TILT_R, P(s1=(0, 0, -3)))).at(1.4, add(h, TILT_R)).at(1.9, h)
clip("PoseHeadLoop6").at(0, h).at(0.35, add(h, P(head=(-10, 0, 6)))).at(0.7, add(h, P(head=(-10, 0, -6)))) \
    .at(1.05, add(h, P(head=(-10, 0, 6)))).at(1.5, h)

c = CHEST_POSE
clip("PoseChestLoop2").at(0, c).at(0.45, add(c, P(s1=(-5, 0, 0)), BOUNCE)).at(0.9, c) \
    .at(1.3, add(c, P(s1=(-5, 0, 0)), BOUNCE)).at(1.8, c)

for side, pose in (("Left", ARML_POSE), ("Right", ARMR_POSE)):
    m = (lambda p: p) if side == "Left" else mirror
    clip("Pose%sArmLoop2" % side).at(0, pose).at(0.4, add(pose, m(P(shL=(-12, 0, 0), head=(4, 8, 0))))) \
        .at(1.0, add(pose, m(P(shL=(-12, 0, 0))))).at(1.4, pose)
    clip("Pose%sArmLoop3" % side).osc(0, 1.2, 4, pose, add(pose, m(P(shL=(0, 14, 0))))).at(1.5, pose)
    clip("Pose%sArmLoop4" % side).at(0, pose).at(0.5, add(pose, m(P(head=(-8, -14, 0), s1=(-3, 0, 0))))) \
        .at(1.2, add(pose, m(P(head=(-8, -14, 0))))).at(1.6, pose)

l = LEGS_POSE
clip("PoseLegsLoop2").osc(0, 1.6, 4, l, add(l, P(hipL=(-8, 0, 0), hipR=(8, 0, 0)))).at(2.0, l)
clip("PoseLegsLoop3").at(0, l).at(0.3, add(l, DIP)).at(0.6, add(l, P(rig=(0, 0.02, 0)))).at(0.9, add(l, DIP)) \
    .at(1.2, l)

# ---- idles -----------------------------------------------------------------------------------

clip("Standby").at(0, HEAD_POSE).at(1.0, add(HEAD_POSE, BREATH_IN)).at(2.0, HEAD_POSE)

b = clip("CharacterIdle3Breathing1")
b.at(0, N).at(1.4, BREATH_IN).at(2.8, N)

b = clip("CharacterIdle8Breathing2")
big_in = add(scale(BREATH_IN, 2.5), ARMS_OUT, LOOK_UP)
b.at(0, N).at(0.7, scale(big_in, 0.3)).at(1.7, big_in).at(2.1, big_in).at(3.1, add(DIP, LOOK_DOWN)) \
    .at(3.9, scale(big_in, 0.5)).at(4.8, N).at(5.4, N)

b = clip("CharacterIdle1Looking")
b.at(0, N).at(0.8, LOOK_LEFT).at(1.6, add(LOOK_LEFT, LOOK_DOWN)).at(2.6, LOOK_RIGHT) \
    .at(3.6, add(LOOK_RIGHT, LOOK_UP)).at(4.6, add(LOOK_UP, TILT_L)).at(5.6, TILT_L).at(6.7, N)

scratch = add(R(HAND_ON_HEAD_L), TILT_L, P(s1=(0, 0, 3)))
b = clip("CharacterIdle2Scratch")
b.at(0, N).at(0.5, scratch).osc(0.6, 2.2, 8, scratch, add(scratch, R(P(shL=(-10, 0, 8))))).at(2.7, N)

b = clip("CharacterIdle4LegScratch")
up = add(P(hipL=(-40, 0, -6), s1=(14, 0, 5), head=(18, -10, 0)), P(shL=(-45, 20, 16)), R(ARM_OUT_L), P(rig=(0.01, 0, 0)))
b.at(0, N).at(0.6, up).osc(0.7, 2.3, 8, up, add(up, P(shL=(-10, 0, 6), hipL=(-6, 0, 0)))).at(2.9, N)

giggle = add(R(HAND_TO_MOUTH_L), P(s1=(6, 0, 0), head=(8, 0, 0)), ARM_DOWN_IN_L)
b = clip("CharacterIdle5Giggle")
b.at(0, N).at(0.35, giggle).osc(0.4, 1.9, 8, giggle, add(giggle, BOUNCE, TILT_L, P(s3=(0, 0, 3)))).at(2.4, N)

wave = add(R(P(shL=(-12, 0, -108))), TILT_L, LEAN_L)
b = clip("CharacterIdle6WaveRHand")
b.at(0, N).at(0.5, wave).osc(0.6, 2.4, 6, wave, add(wave, R(P(shL=(0, 0, 30))))).at(3.0, N)

laugh = add(LEAN_BACK, LOOK_UP, scale(ARMS_OUT, 0.4))
b = clip("CharacterIdle7Laugh1")
b.at(0, N).at(0.3, laugh).osc(0.35, 1.85, 6, laugh, add(laugh, BOUNCE, P(s1=(-4, 0, 0)))).at(2.4, N)

sneeze_in = add(P(s1=(-10, 0, 0), s2=(-5, 0, 0), head=(-22, 0, 0)), scale(ARMS_OUT, 0.3), P(rig=(0, 0.006, 0)))
sneeze_out = add(P(s1=(16, 0, 0), s2=(6, 0, 0), head=(26, 0, 0)), ARMS_FWD, P(rig=(0, -0.008, 0.008)))
b = clip("CharacterIdle9Sneeze1")
b.at(0, N).at(0.5, scale(sneeze_in, 0.6)).at(0.9, scale(sneeze_in, 0.8)).at(1.15, sneeze_in) \
    .at(1.28, sneeze_out).at(1.6, add(sneeze_out, P(head=(-6, 0, 0)))).at(2.0, add(DIP, TILT_R)).at(2.6, N)

sing_l = add(LEAN_L, TILT_L, P(shL=(-30, 0, -50)), R(P(shL=(-30, 0, -50))), LOOK_UP)
b = clip("CharacterIdle10Singing1")
b.at(0, N).osc(0.5, 3.3, 4, sing_l, mirror(sing_l)).at(3.9, N)

dangle = add(P(s1=(24, 0, 0), s2=(10, 0, 0), head=(10, 0, 0)), P(shL=(-25, 0, 22)), R(P(shL=(-25, 0, 22))))
b = clip("CharacterIdle11Dangle1")
b.at(0, N).at(0.6, dangle).osc(0.7, 2.2, 6, add(dangle, P(shL=(-20, 0, 0), shR=(20, 0, 0))),
                               add(dangle, P(shL=(20, 0, 0), shR=(-20, 0, 0)))).at(2.8, N)

b = clip("CharacterIdle12Looking2")
b.at(0, N).at(0.6, add(LOOK_DOWN, LOOK_LEFT, P(s1=(6, 0, 0)))).at(1.6, add(LOOK_DOWN, LOOK_RIGHT, P(s1=(6, 0, 0)))) \
    .at(2.4, add(LOOK_UP, scale(LOOK_RIGHT, 0.5))).at(3.2, TILT_R).at(4.0, N)

peek = add(P(s1=(0, 0, -12), s2=(0, 0, -6), head=(0, 0, -10)), R(ARM_OUT_L))
b = clip("CharacterIdle13Looking3")
b.at(0, N).at(0.7, peek).at(1.4, add(peek, LOOK_RIGHT)).at(2.0, N).at(2.7, mirror(peek)).at(3.4, mirror(add(peek, LOOK_RIGHT))) \
    .at(4.0, N)

claws = add(ARMS_FWD, P(shL=(-30, 0, -10), shR=(-30, 0, 10)), LEAN_FWD, P(head=(-10, 0, 0)))
b = clip("CharacterIdle14Tiger")
b.at(0, N).at(0.5, scale(claws, 0.3)).at(0.85, add(claws, P(rig=(0, 0.01, 0.01)))).at(1.0, add(claws, DIP)) \
    .osc(1.1, 1.7, 4, claws, add(claws, P(shL=(10, 0, 0), shR=(-10, 0, 0)))).at(2.3, N)

guard = add(P(shL=(-70, 0, 30), shR=(-70, 0, -30)), P(s1=(6, 0, 0), head=(4, 0, 0)))
jab_l = add(guard, P(shL=(-25, 0, -12), s1=(0, -12, 0)))
jab_r = add(guard, P(shR=(-25, 0, 12), s1=(0, 12, 0)))
b = clip("CharacterIdle15Boxing")
b.at(0, N).at(0.4, guard)
for i, t in enumerate([0.7, 1.0, 1.3, 1.6, 1.9, 2.2]):
    b.at(t, jab_l if i % 2 == 0 else jab_r).at(t + 0.15, add(guard, BOUNCE))
b.at(2.9, N)

# Tutorial idles: pointing at itself, inviting a tap.
point_head = add(R(P(shL=(-40, 0, -130))), TILT_L)
clip("Intro_Pointing1").at(0, N).at(0.5, point_head).osc(0.6, 1.8, 4, point_head, add(point_head, BOUNCE)).at(2.4, N)
point_tummy = add(R(P(shL=(-60, -28, 30))), LOOK_DOWN)
clip("Intro_Pointing2").at(0, N).at(0.5, point_tummy).osc(0.6, 1.8, 4, point_tummy, add(point_tummy, R(P(shL=(-8, 0, 0))))) \
    .at(2.4, N)
point_you = add(R(P(shL=(-85, 0, 10))), P(head=(-4, 0, 0)))
clip("Intro_Pointing3").at(0, N).at(0.45, point_you).at(1.1, add(point_you, R(P(shL=(-10, 0, 0))))) \
    .at(1.5, add(R(HAND_ON_TUMMY_L), LOOK_DOWN)).at(2.2, add(R(HAND_ON_TUMMY_L), BOUNCE)).at(2.7, N)

# Falls: trips forwards, windmills and catches itself.
trip = add(P(s1=(22, 0, 0), s2=(8, 0, 0), head=(-10, 0, 0)), ARMS_UP, P(rig=(0, 0, 0.02)))
clip("Intro4_Falling").at(0, N).at(0.3, trip).osc(0.4, 1.2, 4, trip, add(trip, P(shL=(-40, 0, 0), shR=(40, 0, 0)))) \
    .at(1.5, add(DIP, ARMS_OUT)).at(2.0, N)
clip("Intro5_Falling").at(0, N).at(0.35, add(LEAN_BACK, ARMS_OUT, P(rig=(0, 0, -0.015)))) \
    .at(0.7, add(LEAN_BACK, ARMS_UP, LOOK_UP)).at(1.1, add(DIP, ARMS_OUT)).at(1.6, N)

# ---- reactions -------------------------------------------------------------------------------

pat = add(HAND_ON_TUMMY_L, R(HAND_ON_TUMMY_L), LOOK_DOWN)
clip("PoseChestReaction").at(0, N).at(0.4, pat).osc(0.5, 1.9, 6, pat, add(pat, BOUNCE, P(shL=(-8, 0, 0), shR=(-8, 0, 0)))) \
    .at(2.4, N)
proud = add(LEAN_BACK, P(s1=(-4, 0, 0)), P(shL=(20, 0, -30), shR=(20, 0, 30)), LOOK_UP)
clip("PoseChestReaction2").at(0, N).at(0.3, add(proud, HOP)).at(0.55, proud).at(1.5, add(proud, TILT_L)).at(2.0, N)

for side, m in (("Left", lambda p: p), ("Right", mirror)):
    admire = m(add(P(shL=(-70, 20, -30)), P(head=(6, -24, 0)), LEAN_L))
    clip("Pose%sArmReaction" % side).at(0, N).at(0.5, admire).osc(0.6, 1.8, 4, admire, add(admire, m(P(shL=(0, 30, 0))))) \
        .at(2.4, N)
    flex = m(add(P(shL=(0, 0, -95)), P(head=(0, -30, 6)), P(s1=(0, 0, 4))))
    clip("Pose%sArmReaction2" % side).at(0, N).at(0.4, flex).osc(0.5, 1.7, 4, flex, add(flex, m(P(shL=(-18, 0, -20))), BOUNCE)) \
        .at(2.3, N)
hooray = add(ARMS_UP, LOOK_UP)
clip("PoseArmsReaction1").at(0, N).at(0.35, add(hooray, HOP)).at(0.6, hooray) \
    .osc(0.7, 1.9, 6, hooray, add(hooray, P(shL=(0, 0, 25), shR=(0, 0, -25)), BOUNCE)).at(2.5, N)

for side, m in (("Left", lambda p: p), ("Right", mirror)):
    kick = m(add(P(hipL=(-45, 0, -4)), P(s1=(-6, 0, 4), head=(16, -10, 0)), R(ARM_OUT_L), P(shL=(0, 0, -20))))
    clip("Pose%sLegReaction" % side).at(0, N).at(0.4, kick).osc(0.5, 1.7, 4, kick, add(kick, m(P(hipL=(15, 0, 0))))) \
        .at(2.3, N)
step_l = add(P(hipL=(-25, 0, 0), hipR=(6, 0, 0)), LEAN_L, BOUNCE, P(shL=(0, 0, -30), shR=(0, 0, 30)))
clip("PoseLegsReaction").at(0, N).osc(0.3, 2.1, 6, step_l, mirror(step_l)).at(2.6, N)

shake = add(P(shL=(-95, 30, 10)), R(P(shL=(-95, 30, 10))))  # hands up by the cheeks
clip("PoseHeadReaction").at(0, N).at(0.35, shake).osc(0.45, 1.85, 8, add(shake, LOOK_LEFT), add(shake, LOOK_RIGHT)) \
    .at(2.4, N)
touch = add(HAND_ON_HEAD_L, R(HAND_ON_HEAD_L), LOOK_UP)
clip("PoseHeadReaction2").at(0, N).at(0.6, touch).at(1.4, add(touch, TILT_L)).at(2.2, add(touch, TILT_R)).at(2.9, N)

cross = add(P(shL=(-70, 35, 40)), R(P(shL=(-70, 35, 40))), LEAN_BACK)
point_down = add(R(P(shL=(-60, 0, 0))), ARM_OUT_L, LEAN_FWD, P(head=(-8, 0, 0)))
b = clip("PoseReactionRunDMC")
b.at(0, N).osc(0.4, 1.6, 4, cross, add(cross, BOUNCE, P(head=(8, 0, 0)))).osc(1.9, 3.0, 4, point_down, add(point_down, BOUNCE)) \
    .at(3.5, N)
clap_open = add(P(shL=(-75, 0, -15)), R(P(shL=(-75, 0, -15))), LOOK_UP)
clap_shut = add(P(shL=(-75, 0, 18)), R(P(shL=(-75, 0, 18))), P(head=(-8, 0, 0)), BOUNCE)
clip("PoseReactionApplause").at(0, N).osc(0.35, 2.05, 10, clap_open, clap_shut).at(2.5, N)

# ---- spinning --------------------------------------------------------------------------------

balance = add(ARMS_OUT, P(s1=(0, 0, 6)), TILT_R)
clip("Rotate1Start").at(0, N).at(0.25, add(balance, HOP)).at(0.5, balance)
clip("Rotate1Loop", "loop").at(0, balance).at(0.4, mirror(balance)).at(0.8, balance)
whee = add(ARMS_UP, LOOK_UP, LEAN_BACK)
clip("Rotate2Start").at(0, N).at(0.2, DIP).at(0.5, whee)
clip("Rotate2Loop", "loop").at(0, whee).at(0.3, add(whee, BOUNCE, P(shL=(0, 0, 20), shR=(0, 0, -20)))).at(0.6, whee)
hold_on = add(HAND_ON_HEAD_L, R(HAND_ON_HEAD_L), P(s1=(8, 0, 0)), P(head=(10, 0, 0)))
clip("Rotate3Start").at(0, N).at(0.4, hold_on)
clip("Rotate3Loop", "loop").at(0, add(hold_on, TILT_L)).at(0.5, add(hold_on, TILT_R)).at(1.0, add(hold_on, TILT_L))

dizzy = [add(P(head=(8, 0, 12), s1=(0, 0, 5))), add(P(head=(-8, 0, 0))), add(P(head=(8, 0, -12), s1=(0, 0, -5))),
         add(P(head=(14, 0, 0)))]
b = clip("RotateReactionSmall1")
b.at(0, N)
for i in range(6):
    b.at(0.25 + i * 0.25, add(dizzy[i % 4], scale(ARMS_OUT, 0.4)))
b.at(2.0, N)
wob = add(ARMS_OUT, LEAN_L, P(hipR=(-20, 0, 0)))
clip("RotateReactionSmall2").at(0, N).osc(0.25, 1.45, 4, wob, mirror(wob)).at(1.9, N)
b = clip("RotateReactionSmall3")
b.at(0, N).at(0.4, add(LOOK_DOWN, DIP)).osc(0.5, 1.7, 8, add(LOOK_DOWN, LOOK_LEFT), add(LOOK_DOWN, LOOK_RIGHT)) \
    .at(2.1, add(LOOK_UP, scale(ARMS_OUT, 0.5), HOP)).at(2.5, N)
stagger = add(ARMS_UP, P(s1=(14, 0, 10)), P(rig=(0.02, 0, 0.01)), TILT_L)
b = clip("RotateReactionBig1")
b.at(0, N).at(0.35, stagger).at(0.8, mirror(add(stagger, P(rig=(0.0, 0, -0.02))))).at(1.25, add(stagger, DIP)) \
    .at(1.7, mirror(stagger)).at(2.2, add(DIP, ARMS_OUT, LOOK_DOWN)).at(2.9, N)
b = clip("RotateReactionBig2")
b.at(0, N)
for i in range(8):
    b.at(0.2 + i * 0.25, add(dizzy[i % 4], scale(ARMS_OUT, 0.7), P(rig=(0.01 * math.sin(i * 1.6), 0, 0.01 * math.cos(i * 1.6)))))
b.at(2.5, add(DIP, scale(ARMS_OUT, 0.5))).at(3.0, N)

# ---- with the box ----------------------------------------------------------------------------
# Arrivals: the box slides in and its door falls open (BOX_OPEN s in); the character then greets.
# Farewells: the character says goodbye, then the door shuts and the box slides out.

BOX_SLIDE_IN = 0.95
BOX_OPEN = 1.75
BOX_DOOR = "slide/box/door"


def intro(name, moves, end):
    """moves: (time after the door is open, pose) pairs; the clip ends at rest at `end`."""
    c = clip(name)
    c.at(0, N).at(BOX_OPEN - 0.35, N)
    for t, p in moves:
        c.at(BOX_OPEN + t, p)
    c.at(end, N)
    box = Clip("Box_" + name)
    CLIPS.append(box)
    box.extra.append(("slide", "position", [[0, -1.7, 0, 0], [BOX_SLIDE_IN * 0.8, 0.04, 0, 0],
                                             [BOX_SLIDE_IN, 0, 0, 0], [end, 0, 0, 0]]))
    box.extra.append((BOX_DOOR, "rotation", [[0, 0, 0, 0], [BOX_SLIDE_IN + 0.1, 0, 0, 0], [BOX_SLIDE_IN + 0.3, -12, 0, 0],
                                             [BOX_OPEN - 0.1, -93, 0, 0], [BOX_OPEN + 0.05, -84, 0, 0],
                                             [BOX_OPEN + 0.2, -90, 0, 0], [end, -90, 0, 0]]))
    box.length = end


def ending(name, moves, goodbye_end):
    c = clip(name)
    c.at(0, N)
    for t, p in moves:
        c.at(t, p)
    c.at(goodbye_end, N)
    shut = goodbye_end + 0.1
    end = shut + 1.5
    c.at(end, N)
    box = Clip("Box_" + name)
    CLIPS.append(box)
    box.extra.append((BOX_DOOR, "rotation", [[0, -90, 0, 0], [shut, -90, 0, 0], [shut + 0.45, 4, 0, 0],
                                             [shut + 0.6, 0, 0, 0], [end, 0, 0, 0]]))
    box.extra.append(("slide", "position", [[0, 0, 0, 0], [shut + 0.65, 0, 0, 0], [shut + 0.8, -0.03, 0, 0],
                                             [end, 1.8, 0, 0]]))
    box.length = end


bow_lap = add(P(s1=(32, 0, 0), s2=(8, 0, 0), head=(12, 0, 0)), P(shL=(-28, 0, 26)), R(P(shL=(-28, 0, 26))))
intro("Intro_BowHandLap", [(0.4, add(HOP, LOOK_UP)), (0.7, N), (1.2, bow_lap), (1.9, bow_lap), (2.4, add(N, BOUNCE))], 4.6)
bow_side = add(P(s1=(32, 0, 0), s2=(8, 0, 0), head=(12, 0, 0)), P(shL=(8, 0, 4)), R(P(shL=(8, 0, 4))))
intro("Intro_BowHandSide", [(0.4, add(HOP, ARMS_OUT)), (0.7, N), (1.2, bow_side), (1.9, bow_side), (2.4, BOUNCE)], 4.6)
namaste = add(P(shL=(-72, 38, 46)), R(P(shL=(-72, 38, 46))))
intro("Intro_Namaste", [(0.5, namaste), (1.1, add(namaste, P(s1=(18, 0, 0), head=(14, 0, 0)))), (1.7, namaste),
                        (2.3, add(namaste, BOUNCE))], 4.6)
stretch_up = add(P(shL=(-15, 0, -135)), R(P(shL=(-15, 0, -135))), LOOK_UP, LEAN_BACK, P(rig=(0, 0.01, 0)))
intro("Intro_StretchArms", [(0.6, stretch_up), (1.2, add(stretch_up, P(s1=(-4, 0, 0)))), (1.6, add(stretch_up, TILT_L)),
                            (2.3, scale(ARMS_OUT, 0.6)), (2.6, BOUNCE)], 4.8)
side_l = add(P(s1=(0, 0, 16), s2=(0, 0, 8)), R(P(shL=(0, 0, -125))), TILT_L)
intro("Intro_StretchBody", [(0.6, side_l), (1.3, side_l), (1.8, mirror(side_l)), (2.5, mirror(side_l)), (2.9, BOUNCE)],
      5.0)
leg_l = add(P(hipL=(-35, 0, -4), s1=(-4, 0, 4)), R(ARM_OUT_L), P(shL=(0, 0, -30)))
intro("Intro_StretchLegs", [(0.5, leg_l), (0.8, add(leg_l, P(hipL=(12, 0, 0)))), (1.1, leg_l), (1.4, N),
                            (1.8, mirror(leg_l)), (2.1, mirror(add(leg_l, P(hipL=(12, 0, 0))))), (2.4, mirror(leg_l)),
                            (2.8, N)], 4.8)
finger = add(R(P(shL=(-100, 0, -40))), TILT_L, P(s1=(0, 0, 2)))
intro("Intro_WaveFinger", [(0.45, finger), (0.65, add(finger, R(P(shL=(0, 0, 18))))), (0.85, finger),
                           (1.05, add(finger, R(P(shL=(0, 0, 18))))), (1.25, finger), (1.45, add(finger, R(P(shL=(0, 0, 18))))),
                           (1.7, finger), (2.2, N)], 4.4)
hello = add(R(P(shL=(-12, 0, -108))), TILT_L, LEAN_L)
intro("Intro_WaveHand", [(0.3, HOP), (0.55, hello), (0.85, add(hello, R(P(shL=(0, 0, 32))))), (1.15, hello),
                         (1.45, add(hello, R(P(shL=(0, 0, 32))))), (1.75, hello), (2.3, N)], 4.4)

both = add(P(shL=(-10, 0, -110)), R(P(shL=(-10, 0, -110))), LOOK_UP)
both2 = add(both, P(shL=(0, 0, 30), shR=(0, 0, -30)), BOUNCE)
ending("Ending_DoubleHandWave", [(0.4, both), (0.7, both2), (1.0, both), (1.3, both2), (1.6, both), (1.9, both2),
                                 (2.2, both)], 2.7)
grumpy = add(P(shL=(-70, 35, 40)), R(P(shL=(-70, 35, 40))), P(head=(-10, -35, 0), s1=(-4, -10, 0)))
flick = add(grumpy, R(P(shL=(-30, -30, -40))))
ending("Ending_GrumpyHand", [(0.4, grumpy), (1.3, grumpy), (1.55, flick), (1.8, grumpy), (2.3, grumpy)], 2.8)
bye = add(R(P(shL=(-20, 0, -120))), TILT_L)
ending("Ending_Hand", [(0.4, bye), (2.0, add(bye, BOUNCE)), (2.4, bye)], 2.9)
ending("Ending_HandWave", [(0.4, hello), (0.7, add(hello, R(P(shL=(0, 0, 32))))), (1.0, hello),
                           (1.3, add(hello, R(P(shL=(0, 0, 32))))), (1.6, hello), (1.9, add(hello, R(P(shL=(0, 0, 32))))),
                           (2.2, hello)], 2.7)
sad = add(R(P(shL=(-20, 0, -80))), P(head=(18, 0, -8), s1=(6, 0, 0)), P(shL=(0, 0, 8)))
ending("Ending_SadWave", [(0.6, sad), (1.3, add(sad, R(P(shL=(0, 0, 18))))), (2.0, sad), (2.7, add(sad, R(P(shL=(0, 0, 18))))),
                          (3.4, sad), (3.8, add(sad, P(head=(-10, 0, 8))))], 4.2)
salute = add(R(P(shL=(-95, -40, -60))), P(s1=(-4, 0, 0), head=(-4, 0, 0)))
ending("Ending_Salute", [(0.2, HOP), (0.5, salute), (2.0, salute), (2.3, add(salute, BOUNCE))], 2.8)

# ---- the start menu --------------------------------------------------------------------------
# These move the object they play on in its parent's space, from the origin: the camera's clips
# go on a pivot whose child is the camera, the GUI clips on the object they scale.

c = Clip("cameraStartSlideDown")
CLIPS.append(c)
c.extra.append(("", "position", [[0, 0, 0.85, 0], [1.6, 0, -0.012, 0], [2.1, 0, 0, 0]]))
c = Clip("cameraStartIdle", "loop")
CLIPS.append(c)
c.extra.append(("", "position", [[0, 0, 0, 0], [1.5, 0.012, 0.006, 0], [3.0, 0, 0.01, 0], [4.5, -0.012, 0.004, 0],
                                 [6.0, 0, 0, 0]]))
c = Clip("startMenuControlsIn")
CLIPS.append(c)
c.extra.append(("", "scale", [[0, 0.2, 0.2, 1], [0.35, 1.08, 1.08, 1], [0.55, 0.97, 0.97, 1], [0.7, 1, 1, 1]]))
c = Clip("playButtonPulse", "loop")
CLIPS.append(c)
c.extra.append(("", "scale", [[0, 1, 1, 1], [0.3, 1.09, 1.09, 1], [0.6, 0.98, 0.98, 1], [0.8, 1, 1, 1], [1.6, 1, 1, 1]]))


def clip_texts():
    texts = {}
    for c in CLIPS:
        if c.name + ".anim.json" in texts:
            sys.exit("clipgen: %s twice" % c.name)
        texts[c.name + ".anim.json"] = json.dumps(c.to_json(), separators=(",", ":")) + "\n"
    return texts


def check():
    texts = clip_texts()
    problems = []
    for name, text in sorted(texts.items()):
        path = os.path.join(OUT, name)
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
        if old != text:
            problems.append("differs from clipgen.py (or is missing): " + name)
    for name in sorted(os.listdir(OUT)):
        if name.endswith(".anim.json") and name not in texts:
            problems.append("not made by clipgen.py: " + name)
    for p in problems:
        print("clipgen --check: " + p)
    if problems:
        print("clipgen --check: run python3 tools/clipgen/clipgen.py and commit the result")
        return 1
    print("clipgen --check: %d clips match" % len(texts))
    return 0


def main():
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:]:
        sys.exit("usage: clipgen.py [--check]")
    os.makedirs(OUT, exist_ok=True)
    for name, text in clip_texts().items():
        with open(os.path.join(OUT, name), "w") as f:
            f.write(text)
    print("clipgen: %d clips in %s" % (len(CLIPS), OUT))


if __name__ == "__main__":
    main()
