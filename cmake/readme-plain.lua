-- Plain text has no headers of its own: a header becomes its line with a
-- rule beneath (= for a section, - below it).
function Header(h)
  local text = pandoc.utils.stringify(h)
  local rule = (h.level <= 2 and "=" or "-"):rep(utf8.len(text))
  return pandoc.Plain({pandoc.Str(text), pandoc.LineBreak(), pandoc.Str(rule)})
end
