objectbegin altar 0 0.5 0 1.87082875
vertex -1.5 0 -1 uv 0 0.25
vertex -1.5 0 -0.5 uv 0 0.125
vertex -1.5 0.25 -0.5 uv 0.0625 0.125
vertex -1.5 0.25 -1 uv 0.0625 0.25
vertex -1.5 0 0 uv 0 0
vertex -1.5 0.25 0 uv 0.0625 0
vertex -1.5 0 0.5 uv 0 -0.125
vertex -1.5 0.25 0.5 uv 0.0625 -0.125
vertex -1.5 0 1 uv 0 -0.25
vertex -1.5 0.25 1 uv 0.0625 -0.25
vertex -1.5 0.5 -0.5 uv 0.125 0.125
vertex -1.5 0.5 -1 uv 0.125 0.25
vertex -1.5 0.5 0 uv 0.125 0
vertex -1.5 0.5 0.5 uv 0.125 -0.125
vertex -1.5 0.5 1 uv 0.125 -0.25
vertex -1.5 0.75 -0.5 uv 0.1875 0.125
vertex -1.5 0.75 -1 uv 0.1875 0.25
vertex -1.5 0.75 0 uv 0.1875 0
vertex -1.5 0.75 0.5 uv 0.1875 -0.125
vertex -1.5 0.75 1 uv 0.1875 -0.25
vertex -1.5 1 -0.5 uv 0.25 0.125
vertex -1.5 1 -1 uv 0.25 0.25
vertex -1.5 1 0 uv 0.25 0
vertex -1.5 1 0.5 uv 0.25 -0.125
vertex -1.5 1 1 uv 0.25 -0.25
vertex 1.5 0 -1 uv 0 -0.25
vertex 1.5 0.25 -1 uv 0.0625 -0.25
vertex 1.5 0.25 -0.5 uv 0.0625 -0.125
vertex 1.5 0 -0.5 uv 0 -0.125
vertex 1.5 0.25 0 uv 0.0625 0
vertex 1.5 0 0 uv 0 0
vertex 1.5 0.25 0.5 uv 0.0625 0.125
vertex 1.5 0 0.5 uv 0 0.125
vertex 1.5 0.25 1 uv 0.0625 0.25
vertex 1.5 0 1 uv 0 0.25
vertex 1.5 0.5 -1 uv 0.125 -0.25
vertex 1.5 0.5 -0.5 uv 0.125 -0.125
vertex 1.5 0.5 0 uv 0.125 0
vertex 1.5 0.5 0.5 uv 0.125 0.125
vertex 1.5 0.5 1 uv 0.125 0.25
vertex 1.5 0.75 -1 uv 0.1875 -0.25
vertex 1.5 0.75 -0.5 uv 0.1875 -0.125
vertex 1.5 0.75 0 uv 0.1875 0
vertex 1.5 0.75 0.5 uv 0.1875 0.125
vertex 1.5 0.75 1 uv 0.1875 0.25
vertex 1.5 1 -1 uv 0.25 -0.25
vertex 1.5 1 -0.5 uv 0.25 -0.125
vertex 1.5 1 0 uv 0.25 0
vertex 1.5 1 0.5 uv 0.25 0.125
vertex 1.5 1 1 uv 0.25 0.25
vertex -1.5 0 -1 uv -0.375 -0.25
vertex -0.75 0 -1 uv -0.1875 -0.25
vertex -0.75 0 -0.5 uv -0.1875 -0.125
vertex -1.5 0 -0.5 uv -0.375 -0.125
vertex 0 0 -1 uv 0 -0.25
vertex 0 0 -0.5 uv 0 -0.125
vertex 0.75 0 -1 uv 0.1875 -0.25
vertex 0.75 0 -0.5 uv 0.1875 -0.125
vertex 1.5 0 -1 uv 0.375 -0.25
vertex 1.5 0 -0.5 uv 0.375 -0.125
vertex -0.75 0 0 uv -0.1875 0
vertex -1.5 0 0 uv -0.375 0
vertex 0 0 0 uv 0 0
vertex 0.75 0 0 uv 0.1875 0
vertex 1.5 0 0 uv 0.375 0
vertex -0.75 0 0.5 uv -0.1875 0.125
vertex -1.5 0 0.5 uv -0.375 0.125
vertex 0 0 0.5 uv 0 0.125
vertex 0.75 0 0.5 uv 0.1875 0.125
vertex 1.5 0 0.5 uv 0.375 0.125
vertex -0.75 0 1 uv -0.1875 0.25
vertex -1.5 0 1 uv -0.375 0.25
vertex 0 0 1 uv 0 0.25
vertex 0.75 0 1 uv 0.1875 0.25
vertex 1.5 0 1 uv 0.375 0.25
vertex -1.5 1 -1 uv -0.375 0.25
vertex -1.5 1 -0.5 uv -0.375 0.125
vertex -0.75 1 -0.5 uv -0.1875 0.125
vertex -0.75 1 -1 uv -0.1875 0.25
vertex 0 1 -0.5 uv 0 0.125
vertex 0 1 -1 uv 0 0.25
vertex 0.75 1 -0.5 uv 0.1875 0.125
vertex 0.75 1 -1 uv 0.1875 0.25
vertex 1.5 1 -0.5 uv 0.375 0.125
vertex 1.5 1 -1 uv 0.375 0.25
vertex -1.5 1 0 uv -0.375 0
vertex -0.75 1 0 uv -0.1875 0
vertex 0 1 0 uv 0 0
vertex 0.75 1 0 uv 0.1875 0
vertex 1.5 1 0 uv 0.375 0
vertex -1.5 1 0.5 uv -0.375 -0.125
vertex -0.75 1 0.5 uv -0.1875 -0.125
vertex 0 1 0.5 uv 0 -0.125
vertex 0.75 1 0.5 uv 0.1875 -0.125
vertex 1.5 1 0.5 uv 0.375 -0.125
vertex -1.5 1 1 uv -0.375 -0.25
vertex -0.75 1 1 uv -0.1875 -0.25
vertex 0 1 1 uv 0 -0.25
vertex 0.75 1 1 uv 0.1875 -0.25
vertex 1.5 1 1 uv 0.375 -0.25
vertex -1.5 0 -1 uv -0.375 -0
vertex -1.5 0.25 -1 uv -0.375 -0.0625
vertex -0.75 0.25 -1 uv -0.1875 -0.0625
vertex -0.75 0 -1 uv -0.1875 -0
vertex -1.5 0.5 -1 uv -0.375 -0.125
vertex -0.75 0.5 -1 uv -0.1875 -0.125
vertex -1.5 0.75 -1 uv -0.375 -0.1875
vertex -0.75 0.75 -1 uv -0.1875 -0.1875
vertex -1.5 1 -1 uv -0.375 -0.25
vertex -0.75 1 -1 uv -0.1875 -0.25
vertex 0 0.25 -1 uv 0 -0.0625
vertex 0 0 -1 uv 0 0
vertex 0 0.5 -1 uv 0 -0.125
vertex 0 0.75 -1 uv 0 -0.1875
vertex 0 1 -1 uv 0 -0.25
vertex 0.75 0.25 -1 uv 0.1875 -0.0625
vertex 0.75 0 -1 uv 0.1875 0
vertex 0.75 0.5 -1 uv 0.1875 -0.125
vertex 0.75 0.75 -1 uv 0.1875 -0.1875
vertex 0.75 1 -1 uv 0.1875 -0.25
vertex 1.5 0.25 -1 uv 0.375 -0.0625
vertex 1.5 0 -1 uv 0.375 0
vertex 1.5 0.5 -1 uv 0.375 -0.125
vertex 1.5 0.75 -1 uv 0.375 -0.1875
vertex 1.5 1 -1 uv 0.375 -0.25
vertex -1.5 0 1 uv -0.375 0
vertex -0.75 0 1 uv -0.1875 0
vertex -0.75 0.25 1 uv -0.1875 0.0625
vertex -1.5 0.25 1 uv -0.375 0.0625
vertex -0.75 0.5 1 uv -0.1875 0.125
vertex -1.5 0.5 1 uv -0.375 0.125
vertex -0.75 0.75 1 uv -0.1875 0.1875
vertex -1.5 0.75 1 uv -0.375 0.1875
vertex -0.75 1 1 uv -0.1875 0.25
vertex -1.5 1 1 uv -0.375 0.25
vertex 0 0 1 uv 0 0
vertex 0 0.25 1 uv 0 0.0625
vertex 0 0.5 1 uv 0 0.125
vertex 0 0.75 1 uv 0 0.1875
vertex 0 1 1 uv 0 0.25
vertex 0.75 0 1 uv 0.1875 0
vertex 0.75 0.25 1 uv 0.1875 0.0625
vertex 0.75 0.5 1 uv 0.1875 0.125
vertex 0.75 0.75 1 uv 0.1875 0.1875
vertex 0.75 1 1 uv 0.1875 0.25
vertex 1.5 0 1 uv 0.375 0
vertex 1.5 0.25 1 uv 0.375 0.0625
vertex 1.5 0.5 1 uv 0.375 0.125
vertex 1.5 0.75 1 uv 0.375 0.1875
vertex 1.5 1 1 uv 0.375 0.25
materialbegin
bumpmap NULL
surface 0.300000012 0.699999988 0
opacity 1
texture MARBLE
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 3
triangle 2 5 6 4
triangle 2 6 3 5
triangle 5 7 8 6
triangle 5 8 6 7
triangle 7 9 10 8
triangle 7 10 8 9
triangle 4 3 11 10
triangle 4 11 12 11
triangle 3 6 13 12
triangle 3 13 11 13
triangle 6 8 14 14
triangle 6 14 13 15
triangle 8 10 15 16
triangle 8 15 14 17
triangle 12 11 16 18
triangle 12 16 17 19
triangle 11 13 18 20
triangle 11 18 16 21
triangle 13 14 19 22
triangle 13 19 18 23
triangle 14 15 20 24
triangle 14 20 19 25
triangle 17 16 21 26
triangle 17 21 22 27
triangle 16 18 23 28
triangle 16 23 21 29
triangle 18 19 24 30
triangle 18 24 23 31
triangle 19 20 25 32
triangle 19 25 24 0
triangle 26 27 28 34
triangle 26 28 29 35
triangle 29 28 30 36
triangle 29 30 31 37
triangle 31 30 32 38
triangle 31 32 33 39
triangle 33 32 34 40
triangle 33 34 35 41
triangle 27 36 37 42
triangle 27 37 28 43
triangle 28 37 38 44
triangle 28 38 30 45
triangle 30 38 39 46
triangle 30 39 32 47
triangle 32 39 40 48
triangle 32 40 34 49
triangle 36 41 42 50
triangle 36 42 37 51
triangle 37 42 43 52
triangle 37 43 38 53
triangle 38 43 44 54
triangle 38 44 39 55
triangle 39 44 45 56
triangle 39 45 40 57
triangle 41 46 47 58
triangle 41 47 42 59
triangle 42 47 48 60
triangle 42 48 43 61
triangle 43 48 49 62
triangle 43 49 44 63
triangle 44 49 50 64
triangle 44 50 45 0
triangle 51 52 53 66
triangle 51 53 54 67
triangle 52 55 56 68
triangle 52 56 53 69
triangle 55 57 58 70
triangle 55 58 56 71
triangle 57 59 60 72
triangle 57 60 58 73
triangle 54 53 61 74
triangle 54 61 62 75
triangle 53 56 63 76
triangle 53 63 61 77
triangle 56 58 64 78
triangle 56 64 63 79
triangle 58 60 65 80
triangle 58 65 64 81
triangle 62 61 66 82
triangle 62 66 67 83
triangle 61 63 68 84
triangle 61 68 66 85
triangle 63 64 69 86
triangle 63 69 68 87
triangle 64 65 70 88
triangle 64 70 69 89
triangle 67 66 71 90
triangle 67 71 72 91
triangle 66 68 73 92
triangle 66 73 71 93
triangle 68 69 74 94
triangle 68 74 73 95
triangle 69 70 75 96
triangle 69 75 74 0
triangle 76 77 78 98
triangle 76 78 79 99
triangle 79 78 80 100
triangle 79 80 81 101
triangle 81 80 82 102
triangle 81 82 83 103
triangle 83 82 84 104
triangle 83 84 85 105
triangle 77 86 87 106
triangle 77 87 78 107
triangle 78 87 88 108
triangle 78 88 80 109
triangle 80 88 89 110
triangle 80 89 82 111
triangle 82 89 90 112
triangle 82 90 84 113
triangle 86 91 92 114
triangle 86 92 87 115
triangle 87 92 93 116
triangle 87 93 88 117
triangle 88 93 94 118
triangle 88 94 89 119
triangle 89 94 95 120
triangle 89 95 90 121
triangle 91 96 97 122
triangle 91 97 92 123
triangle 92 97 98 124
triangle 92 98 93 125
triangle 93 98 99 126
triangle 93 99 94 127
triangle 94 99 100 128
triangle 94 100 95 0
triangle 101 102 103 130
triangle 101 103 104 131
triangle 102 105 106 132
triangle 102 106 103 133
triangle 105 107 108 134
triangle 105 108 106 135
triangle 107 109 110 136
triangle 107 110 108 137
triangle 104 103 111 138
triangle 104 111 112 139
triangle 103 106 113 140
triangle 103 113 111 141
triangle 106 108 114 142
triangle 106 114 113 143
triangle 108 110 115 144
triangle 108 115 114 145
triangle 112 111 116 146
triangle 112 116 117 147
triangle 111 113 118 148
triangle 111 118 116 149
triangle 113 114 119 150
triangle 113 119 118 151
triangle 114 115 120 152
triangle 114 120 119 153
triangle 117 116 121 154
triangle 117 121 122 155
triangle 116 118 123 156
triangle 116 123 121 157
triangle 118 119 124 158
triangle 118 124 123 159
triangle 119 120 125 160
triangle 119 125 124 0
triangle 126 127 128 162
triangle 126 128 129 163
triangle 129 128 130 164
triangle 129 130 131 165
triangle 131 130 132 166
triangle 131 132 133 167
triangle 133 132 134 168
triangle 133 134 135 169
triangle 127 136 137 170
triangle 127 137 128 171
triangle 128 137 138 172
triangle 128 138 130 173
triangle 130 138 139 174
triangle 130 139 132 175
triangle 132 139 140 176
triangle 132 140 134 177
triangle 136 141 142 178
triangle 136 142 137 179
triangle 137 142 143 180
triangle 137 143 138 181
triangle 138 143 144 182
triangle 138 144 139 183
triangle 139 144 145 184
triangle 139 145 140 185
triangle 141 146 147 186
triangle 141 147 142 187
triangle 142 147 148 188
triangle 142 148 143 189
triangle 143 148 149 190
triangle 143 149 144 191
triangle 144 149 150 192
triangle 144 150 145 0
materialend
plane -1 0 0 -1.5 0 -1 0 2 0 1 root
plane 1 0 0 1.5 0 -1 0 3 0 33
plane 0 -1 0 -1.5 0 -1 0 4 0 65
plane 0 1 0 -1.5 1 -1 0 5 0 97
plane 0 0 -1 -1.5 0 -1 0 6 0 129
plane 0 0 1 -1.5 0 1 0 0 0 161
grid 0 0 3 2
quadric 1 0 1 0 0 0 0 -1 0 -2.25
objectend
clumpbegin
transformbegin
transform 1 0 0 0 1 0 0 0 1 0 0 0
clumpbegin
object altar
clumpend
transformend
clumpend
modelend
