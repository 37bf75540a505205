# Rewrites pg_hba.conf with scripts/server.sh's lines for one shop database
# and its role; every other line stays where it was.
#
#   awk -v key=DATABASE/ROLE -v allow="LINES" -f server_hba.awk pg_hba.conf
#
# The file is read in order and the first matching line decides, so the
# script's lines come before every other rule, in two parts: first one block
# per database that lets its role in ("# scripts/server.sh: shop/shop"), then
# one block per role that shuts it out of every other database ("... role
# shop"). A role that owns two databases is thus rejected only after both of
# its databases let it in; a reject inside each database's block would shut
# it out of the second one.
#
# Files written by older runs kept the rejects inside the database block and
# could hold a second database's block inside the first's marks: both are
# read back as the blocks they stand for.
BEGIN { mark = "# scripts/server.sh: "; depth = 0; nrest = 0; at = -1; ndb = 0 }

function remember(k) {
  if (k ~ /^role /) return
  if (!(k in known)) { known[k] = 1; order[++ndb] = k }
}

index($0, mark) == 1 && / \(begin\)$/ {
  k = substr($0, length(mark) + 1)
  sub(/ \(begin\)$/, "", k)
  stack[++depth] = k
  body[k] = ""
  remember(k)
  if (at < 0) at = nrest
  next
}
index($0, mark) == 1 && / \(end\)$/ && depth > 0 {
  k = substr($0, length(mark) + 1)
  sub(/ \(end\)$/, "", k)
  if (k == stack[depth]) depth--
  next
}
depth > 0 {
  # Rejects are made anew from the roles below; blank lines are spacing.
  if (NF == 0 || ($NF == "reject" && $2 == "all")) next
  body[stack[depth]] = body[stack[depth]] $0 "\n"
  next
}
{
  rest[++nrest] = $0
  if (at < 0 && $0 !~ /^[ \t]*(#|$)/) at = nrest - 1
}

END {
  if (at < 0) at = nrest
  body[key] = allow "\n"
  remember(key)
  for (i = 1; i <= at; i++) print rest[i]
  nroles = 0
  for (i = 1; i <= ndb; i++) {
    k = order[i]
    printf "%s%s (begin)\n%s%s%s (end)\n", mark, k, body[k], mark, k
    r = k
    sub(/^[^\/]*\//, "", r)
    if (!(r in roles)) { roles[r] = 1; role_order[++nroles] = r }
  }
  for (i = 1; i <= nroles; i++) {
    r = role_order[i]
    printf "%srole %s (begin)\n", mark, r
    printf "local   all   %s                      reject\n", r
    printf "host    all   %s   all                reject\n", r
    printf "%srole %s (end)\n", mark, r
  }
  if (at < nrest && rest[at + 1] != "") print ""
  for (i = at + 1; i <= nrest; i++) print rest[i]
}
