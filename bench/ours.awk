# Our share of one callgrind profile (one thread's, one dump's): every call from our code into
# Mesa (libGL*, libEGL, libglapi, libgallium, the DRI driver, LLVM, and the code in no object:
# GL's dispatch stubs, llvmpipe's generated code) is taken off with all it cost inclusively; what
# is left is ours (the C and C++ libraries included where our code calls them). Calls into Mesa
# from the system's libraries are not taken off again: they are Mesa's own calls coming back
# through them (LLVM through the C++ library while it compiles a shader), already inside the
# inclusive cost of our call into Mesa, and taking them off twice could leave less than nothing.
# Prints one line:
# the instructions in all, those inside Mesa, and the dump's description (its trigger: a client
# request's label, or "-").
#
#   awk -f bench/ours.awk PROFILE
# Names are compressed: "(id) name" the first time, "(id)" after.
function name(field, kind,    id, rest) {
  if (match(field, /^\([0-9]+\)/)) {
    id = substr(field, 2, RLENGTH - 2)
    rest = substr(field, RLENGTH + 1)
    sub(/^ /, "", rest)
    if (rest != "") { names[kind, id] = rest }
    return names[kind, id]
  }
  return field
}
# Code in no object ("???") counts as Mesa: the dispatch stubs of the GL entry points and the
# code llvmpipe generates.
function mesa(object) {
  return object == "???" ||
    object ~ /(libGL|libGLES|libEGL|libglapi|libgallium|_dri\.so|libLLVM|libgbm|libdrm)/
}
# The C and C++ runtime and the dynamic loader.
function runtime(object) {
  return object ~ /(\/libc\.so|\/libc-|libstdc\+\+|\/libm\.so|\/libm-|ld-linux|libpthread|libgcc_s|\/libdl)/
}
BEGIN { description = "-"; inside_mesa = 0 }
/^desc: Trigger: / { description = substr($0, 16); sub(/^Client Request: /, "", description); next }
/^ob=/ { object = name(substr($0, 4), "ob"); next }
/^cob=/ { callee = name(substr($0, 5), "ob"); has_callee = 1; next }
/^calls=/ { in_call = 1; next }
/^(fl|fi|fe|fn|cfi|cfl|cfn)=/ { next }
/^totals:/ { total = $2; next }
/^summary:/ { if (total == "") total = $2; next }
/^[0-9+*-]/ {
  if (in_call) {
    target = has_callee ? callee : object
    if (!mesa(object) && !runtime(object) && mesa(target)) { inside_mesa += $2 }
    in_call = 0
    has_callee = 0
  }
  next
}
END {
  if (total == "") { total = 0 }
  printf "%d %d %s\n", total, inside_mesa, description
}
